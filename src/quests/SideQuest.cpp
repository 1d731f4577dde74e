/*
 * Compares the open step's counter in StatsManager with its target on each frame, and on
 * completion advances tutorialProgress and starts a dialogue. NextTutorialObjective then puts the
 * step at tutorialProgress on the panel, where Update keeps its count current. The counters are
 * shared with the rest of the level, and this code writes to them: finishing a step zeroes the
 * counter of the next.
 */
#include "quests/SideQuest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "play/LevelTemplate.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "quests/TutorialDialogues.h"

namespace kemet {

namespace {

// The tutorial dialogue each step's completion starts.
constexpr int kDialogueAfter[SideQuest::kSteps] = {2, 3, 5, 4, 6};
// These tables, kDialogueAfter and the cases of Counter share one step index, so moving a step
// means changing all of them.
const char* const kKinds[SideQuest::kSteps] = {"ExploreQuest", "ChopQuest", "SlumQuest", "WheatsQuest",
                                               "SawmillQuest"};
const char* const kGoals[SideQuest::kSteps] = {"quest.explore", "quest.chop", "quest.slum", "quest.wheats",
                                               "quest.sawmill"};

}  // namespace

std::array<std::unique_ptr<MainQuest>, SideQuest::kSteps> SideQuest::MakeSteps(
    const std::array<int32_t, kSteps>& targets) {
    std::array<std::unique_ptr<MainQuest>, kSteps> steps;
    for (int i = 0; i < kSteps; ++i) {
        LevelQuestData data;
        data.kind = kKinds[i];
        data.goalString = kGoals[i];
        data.goalCount = targets[i];
        steps[i] = MakeMainQuest(data);
    }
    return steps;
}

// Gives a pointer so that Update can zero the counter as well as read it. Null past the last step
// is relied on there: after step 4 it asks for step 5.
int32_t* SideQuest::Counter(int step) const {
    if (!stats) return nullptr;
    switch (step) {
        case 0:
            return &stats->explored;
        case 1:
            return &stats->choppedTrees;
        case 2:
            return &stats->slums;
        case 3:
            return &stats->wheats;
        case 4:
            return &stats->sawmills;
        default:
            return nullptr;
    }
}

void SideQuest::Dialogue(int index) {
    if (dialogues) dialogues->StartTutorialDialogue(index);
}

void SideQuest::Update(float) {
    if (!stats) return;
    for (int i = 0; i < kSteps; ++i) {
        // Once a step completes, the same pass goes on to the next one. Its counter has just been
        // zeroed, so it completes in that frame only if its target is 0 or less.
        if (tutorialQuestCompleted[i] || (i > 0 && !tutorialQuestCompleted[i - 1])) continue;
        const MainQuest* step = tutorialQuests[i].get();
        // Counter cannot be null here, as stats is set and i is in range. A step without a quest
        // object never completes and so holds back the ones after it.
        if (!step || *Counter(i) < step->goalCount) continue;
        tutorialQuestCompleted[i] = true;
        ++tutorialProgress;
        // The next step counts only what the player does from now on.
        if (int32_t* next = Counter(i + 1)) *next = 0;
        Dialogue(kDialogueAfter[i]);
        if (i == kSteps - 1 && questDisplay) questDisplay->ShowMainQuest();
    }
    if (questDisplay && questDisplay->tutorialQuest && currentTutorialQuest)
        questDisplay->UpdateQuestCount(currentTutorialQuest->UpdateGoal(questDisplay->sources));
}

void SideQuest::NextTutorialObjective() {
    // After the fifth step tutorialProgress is 5, one past the array, so the dialogue that ends
    // then shows no new objective.
    if (tutorialProgress > kSteps - 1) return;
    engine::Log::Info("Tutorial objective!");
    currentTutorialQuest = tutorialQuests[tutorialProgress].get();
    if (!currentTutorialQuest || !questDisplay) return;
    questDisplay->DisplayNewQuest(currentTutorialQuest->GetGoal(questDisplay->text, questDisplay->sources),
                                  currentTutorialQuest->UpdateGoal(questDisplay->sources), true);
}

}  // namespace kemet
