#pragma once
// The tutorial chain of the game scene: five steps (explore, chop, build houses, place wheat, build a
// sawmill), checked every frame in order. Each step counts only what the player does after it began;
// a done step starts the next tutorial dialogue, and the last one hands the quest panel back to the
// level's main quest.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "quests/MainQuest.h"

namespace kemet {

class ITutorialDialogues;
class QuestDisplay;
class StatsManager;

class SideQuest : public engine::Component {
  public:
    static constexpr int kSteps = 5;

    std::array<bool, kSteps> tutorialQuestCompleted{};
    // The steps in order; their goalCount values are the targets. Made by the scene from content.
    std::array<std::unique_ptr<MainQuest>, kSteps> tutorialQuests;
    MainQuest* currentTutorialQuest = nullptr;
    int32_t tutorialProgress = 0;  // the next step to show, 0..5

    // Wired by the scene.
    StatsManager* stats = nullptr;
    QuestDisplay* questDisplay = nullptr;
    ITutorialDialogues* dialogues = nullptr;  // may be absent: the steps still complete

    void Update(float dt) override;
    // When a tutorial dialogue ends: the next step into the quest panel as a tutorial quest.
    void NextTutorialObjective();

    // The five step quests with these targets, in step order.
    static std::array<std::unique_ptr<MainQuest>, kSteps> MakeSteps(
        const std::array<int32_t, kSteps>& targets);

  private:
    // Step i's counter and the counter the next step counts from.
    int32_t* Counter(int step) const;
    void Dialogue(int index);
};

}  // namespace kemet
