#pragma once
// The interface language: applied from the stored setting when the menu wakes, chosen with the flag
// buttons of the settings panel, remembered, and shown by a highlight on the chosen flag. The window's
// fonts follow the lookup's language (only English is drawn in the pixel font).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Object;
}

namespace kemet {

class MultiLanguage : public engine::Component {
  public:
    static MultiLanguage* current;

    engine::Object* languageHighlight = nullptr;
    engine::Object* secondLanguageHighlight = nullptr;  // the menu has one flag row: may stay null
    engine::Object* czeFlagPos = nullptr;
    engine::Object* engFlagPos = nullptr;
    engine::Object* espFlagPos = nullptr;
    engine::Object* ruFlagPos = nullptr;
    engine::Object* gerFlagPos = nullptr;
    engine::Object* secCzeFlagPos = nullptr;
    engine::Object* secEngFlagPos = nullptr;
    engine::Object* secEspFlagPos = nullptr;
    engine::Object* secRuFlagPos = nullptr;
    engine::Object* secGerFlagPos = nullptr;

    // Told after a new language is chosen, so the scene can draw every text again in it.
    std::function<void(const std::string&)> onLanguageChosen;

    // Publishes itself and applies the stored language.
    void Awake() override;
    // The stored "language" (default "English") onto the lookup, and the highlight onto its flag. A scene
    // calls it before it fetches its texts when it is built inside one build step (Awake comes after).
    void ApplyStoredLanguage();
    void OnDestroy() override;

    void SelectLanguage(const std::string& language);
    void SetFlag(const std::string& language);
    // The face the language's texts are drawn in: the pixel font for English alone.
    static engine::FontFace LanguageFont(const std::string& language);

  private:
    // The language's flag in the first and the second row; nulls for a name that is none of the five.
    std::pair<engine::Object*, engine::Object*> Flags(const std::string& language) const;
};

}  // namespace kemet
