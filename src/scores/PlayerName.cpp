#include "scores/PlayerName.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Utf8.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "model/SettingsKeys.h"

namespace kemet {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

int PlayerName::CodePointCount(std::string_view s) {
    return engine::utf8::IsValid(s) ? static_cast<int>(engine::utf8::Count(s)) : -1;
}

std::string PlayerName::TrimmedName(std::string_view name) {
    const size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = name.find_last_not_of(kBlanks);
    return std::string(name.substr(first, last - first + 1));
}

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string PlayerName::FirstRefusedCharacter(std::string_view name) {
    // "<" and ">" would be markup on a screen that read it so; controls break lines and terminals:
    // C0, DEL and the C1 controls U+0080..U+009F.
    for (size_t i = 0; i < name.size();) {
        const engine::utf8::CodePoint cp = engine::utf8::Decode(name, i);
        const char32_t c = cp.value;
        if (c == ';' || c == ',' || c == '<' || c == '>' || IsControl(c))
            return std::string(name.substr(i, cp.length));
        i += cp.length;
    }
    return {};
}

bool PlayerName::HasRefusedCharacter(std::string_view name) {
    return !FirstRefusedCharacter(name).empty();
}

PlayerName::Verdict PlayerName::Judge(std::string_view name) {
    const std::string trimmed = TrimmedName(name);
    // The blanks at either end are trimmed wherever the name is read, so only the rest is judged.
    if (trimmed.empty()) return {Refusal::Empty, {}};
    if (!engine::utf8::IsValid(name)) return {Refusal::Control, {}};
    if (CodePointCount(name) > kNameLimit) return {Refusal::TooLong, {}};
    const std::string refused = FirstRefusedCharacter(trimmed);
    if (refused.empty()) return {};
    size_t at = 0;
    if (IsControl(engine::utf8::Decode(refused, at).value)) return {Refusal::Control, {}};
    return {Refusal::Character, refused};
}

bool PlayerName::IsAcceptableName(std::string_view name) {
    return Judge(name).refusal == Refusal::None;
}

std::string PlayerName::RefusalLine(const Verdict& verdict) const {
    const engine::Localization* text = engine().services.localization;
    auto get = [text](const char* key) { return text ? text->Get(key) : std::string(key); };
    switch (verdict.refusal) {
        case Refusal::None:
            return {};
        case Refusal::Empty:
            return get("name.refusedEmpty");
        case Refusal::TooLong:
            return engine::FillArgument(
                text ? text->GetCounted("name.refusedLong", kNameLimit) : std::string("name.refusedLong"),
                "{0}", std::to_string(kNameLimit));
        case Refusal::Character:
            if (verdict.character == ",") return get("name.refusedComma");
            if (verdict.character == ";") return get("name.refusedSemicolon");
            return get("name.refusedMarkup");
        case Refusal::Control:
            return get("name.refusedControl");
    }
    return {};
}

engine::ISettings* PlayerName::Settings() {
    engine::ISettings* store = engine().services.settings;
    // Start and AcceptName both come through here, and the flag keeps the log to one warning per
    // component.
    if (!store && !warnedNoSettings_) {
        warnedNoSettings_ = true;
        engine::Log::Warning("PlayerName: no stored settings, the player's name is neither read nor kept");
    }
    return store;
}

bool PlayerName::IsPlayerID(int32_t id) {
    return id >= kMinPlayerID && id <= kMaxPlayerID;
}

void PlayerName::Start() {
    if (inputField) {
        inputField->characterLimit = kNameLimit;
        // The line said why the last name was refused; a correction under way makes it old news.
        engine::Label* line = refusalText;
        inputField->onValueChanged.AddListener([line](const std::string&) {
            if (line) line->text.clear();
        });
    }
    if (refusalText) refusalText->text.clear();
    engine::ISettings* store = Settings();
    if (!store) return;
    if (settings::Has(*store, settings::playerName.key)) {
        // A name kept without its id (written before the two were one transaction, or by hand) would
        // keep the player off the boards for ever: it gets an id of its own now.
        const int32_t id = settings::Get(*store, settings::playerID);
        if (!IsPlayerID(id)) {
            const int32_t fresh = engine().metaRandom().Range(kMinPlayerID, kMaxPlayerID + 1);
            settings::Set(*store, settings::playerID, fresh);
            engine::Log::Warning("PlayerName: the stored name had no valid player id (" + std::to_string(id) +
                                 "), a new one is drawn: " + std::to_string(fresh));
        }
        return;
    }
    if (namePanel) namePanel->SetActive(true);
    // As a phone raises its keyboard.
    if (inputField) inputField->Focus();
}

void PlayerName::Update(float) {
    if (namePanel && namePanel->activeInHierarchy() && engine().GetKeyDown(engine::Key::Enter)) Submit();
}

void PlayerName::Submit() {
    AcceptName();
    if (!namePanel || !namePanel->activeSelf() || !inputField) return;
    const Verdict verdict = Judge(inputField->text);
    if (refusalText) refusalText->text = RefusalLine(verdict);
    if (onRefused) onRefused();
    // The keyboard stays up for the correction.
    if (!inputField->isFocused()) inputField->Focus();
}

void PlayerName::AcceptName() {
    if (!inputField) {
        engine::Log::Warning("PlayerName: no name field to read the name from");
        return;
    }
    const std::string name = inputField->text;  // a copy: listeners below may change the field
    if (!IsAcceptableName(name)) {
        engine::Log::Info("blank or invalid name");
        return;
    }
    engine::ISettings* store = Settings();
    if (!store) return;
    // Name and id together: a name without its id is no player the boards know.
    engine::SettingsTransaction accept(store, "accept the player's name");
    if (!accept.ok()) return;
    settings::Set(*store, settings::playerName, name);
    settings::Set(*store, settings::playerID, engine().metaRandom().Range(kMinPlayerID, kMaxPlayerID + 1));
    if (!accept.Commit()) {
        engine::Log::Warning("PlayerName: the name could not be kept, the panel stays open");
        return;
    }
    if (namePanel) namePanel->SetActive(false);
    if (playAccept) playAccept();
}

}  // namespace kemet
