#pragma once
// The game scene's quest panel: slides out from the side with the level's main quest (or a tutorial
// step) and its live progress, and back in by itself 25 s of scaled time after the latest show, so a
// pause holds it out. Its tab toggles it by hand. Presentation only: it reads counts, never writes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/Audio.h"
#include "quests/MainQuest.h"

namespace engine {
class Label;
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;

class QuestDisplay : public engine::Component {
  public:
    static QuestDisplay* current;

    // Local x of the sliding panel when out and when in, and how long a slide takes.
    static constexpr float kShownX = -49;
    static constexpr float kHiddenX = -140;
    static constexpr float kSlideSeconds = 0.7f;
    static constexpr double kHideAfterSeconds = 25;

    // Wired by the scene.
    engine::Object* questDescription = nullptr;  // the sliding panel
    engine::Label* nameText = nullptr;
    engine::Label* progressText = nullptr;
    MainQuest* mainQuest = nullptr;  // the level's, may be null
    QuestSources sources;
    const engine::Localization* text = nullptr;
    SoundManager* soundManager = nullptr;  // plays the tab's click; may be null
    engine::AudioClipPtr clickSound;

    bool displayed = false;
    bool tutorialQuest = false;  // a tutorial step's progress is refreshed by its chain, not here

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void DisplayNewQuest(const std::string& questName, const std::string& questProgress, bool tutorial);
    void UpdateQuestCount(const std::string& questProgress);
    void ToggleQuestDisplay();
    // The level's main quest, as a non-tutorial quest; nothing without one.
    void ShowMainQuest();

    bool HidePending() const;

  private:
    engine::Routine HideLater();
    void Slide(float toX);

    engine::RoutineId hide_;
};

}  // namespace kemet
