/*
 * Applies the interface language and moves a highlight onto its flag in two sets of flags. Awake
 * takes the language from the settings, SelectLanguage takes the player's choice, stores it and
 * reports it. Both pass the name to the localization service and then to SetFlag, but only
 * SelectLanguage gives up when no sheet has it.
 */
#include "ui/MultiLanguage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "model/SettingsKeys.h"
#include "sound/SoundManager.h"

namespace kemet {

MultiLanguage* MultiLanguage::current = nullptr;

void MultiLanguage::Awake() {
    current = this;
    ApplyStoredLanguage();
}

void MultiLanguage::ApplyStoredLanguage() {
    // The sheets are loaded once at start; reading them again into the same table would only collide.
    const engine::ISettings* store = engine().services.settings;
    // Without a settings service the setting's built-in default is used.
    const std::string language =
        store ? settings::Get(*store, settings::language) : std::string(settings::language.def);
    if (engine::Localization* text = engine().services.localization; text && !text->SetLanguage(language))
        engine::Log::Warning("No sheet has the stored language \"" + language + "\"; the texts stay in " +
                             text->CurrentLanguage());
    SetFlag(language);
}

void MultiLanguage::OnDestroy() {
    // A newer instance may have taken over current by now, and it must not be cleared.
    if (current == this) current = nullptr;
}

// Names are matched exactly, case included. An unknown one gives two nulls, and SetFlag then
// leaves the highlights where they are.
std::pair<engine::Object*, engine::Object*> MultiLanguage::Flags(const std::string& language) const {
    if (language == "English") return {engFlagPos, secEngFlagPos};
    if (language == "Czech") return {czeFlagPos, secCzeFlagPos};
    if (language == "German") return {gerFlagPos, secGerFlagPos};
    if (language == "Spanish") return {espFlagPos, secEspFlagPos};
    if (language == "Russian") return {ruFlagPos, secRuFlagPos};
    return {nullptr, nullptr};
}

void MultiLanguage::SetFlag(const std::string& language) {
    auto [first, second] = Flags(language);
    auto place = [](engine::Object* highlight, engine::Object* flag) {
        if (!highlight || !flag) return;
        // Local positions are copied, so a highlight lands on its flag only if their parents line
        // up.
        highlight->transform.localPosition = flag->transform.localPosition;
    };
    place(languageHighlight, first);
    place(secondLanguageHighlight, second);
}

void MultiLanguage::SelectLanguage(const std::string& language) {
    engine::Localization* text = engine().services.localization;
    // The switch comes before the rest, so a language without a sheet is neither highlighted nor
    // stored.
    if (!text || !text->SetLanguage(language)) {
        engine::Log::Warning("No sheet has the language \"" + language + "\"");
        return;
    }
    SetFlag(language);
    if (engine::ISettings* store = engine().services.settings)
        settings::Set(*store, settings::language, language);
    if (SoundManager::current) SoundManager::current->Play(SoundManager::current->clickSound);
    // Called last, so the listener finds the new language already active and stored.
    if (onLanguageChosen) onLanguageChosen(language);
}

engine::FontFace MultiLanguage::LanguageFont(const std::string& language) {
    return language == engine::Localization::kEnglish ? engine::FontFace::Pixel : engine::FontFace::Ui;
}

}  // namespace kemet
