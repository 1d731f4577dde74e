// The tutorial chain: five steps in order, each counting only what the player does after it began,
// the dialogue each step starts, the quest panel kept up to date, and the level's quest at the end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "quests/SideQuest.h"
#include "quests/TutorialDialogues.h"

using namespace kemet;

namespace {

// Takes the place of the real dialogues and notes each index the chain asks for, so a test can
// check which dialogues started and in what order.
struct Dialogues : ITutorialDialogues {
    std::vector<int> started;
    void StartTutorialDialogue(int index) override { started.push_back(index); }
};

// The pointers are components of objects that the engine created, so they are usable only while e
// lives. The chain gets its stats, panel and dialogues by hand here, since no scene wires them.
struct Chain {
    engine::Engine e;
    Dialogues dialogues;
    StatsManager* stats = nullptr;
    QuestDisplay* display = nullptr;
    SideQuest* chain = nullptr;

    // Targets go in step order: explored tiles, chopped trees, slums, wheats, sawmills. With {3,
    // 2, 1, 1, 1} the first step needs 3 explored tiles and the second 2 chopped trees.
    explicit Chain(std::array<int32_t, 5> targets) {
        engine::Log::SetEcho(false);
        stats = e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        engine::Object* panel = e.CreateObject("QuestPanel");
        display = panel->AddComponent<QuestDisplay>();
        display->questDescription = e.CreateObject("QuestDescription", panel);
        display->nameText = e.CreateObject("nameText", panel)->AddComponent<engine::Label>();
        display->progressText = e.CreateObject("progressText", panel)->AddComponent<engine::Label>();
        display->sources = {stats, nullptr};
        chain = e.CreateObject("SideQuest")->AddComponent<SideQuest>();
        chain->tutorialQuests = SideQuest::MakeSteps(targets);
        chain->stats = stats;
        chain->questDisplay = display;
        chain->dialogues = &dialogues;
        // A step of zero time lets the components start before a test touches the counters.
        e.Step(0);
    }
    void Frame() { e.Step(1.0f / 60); }
};

}  // namespace

TEST(SideQuestTest, StepsCompleteInOrderEachCountingFromItsStart) {
    Chain c({3, 2, 1, 1, 1});
    c.stats->choppedTrees = 5;  // chopped before the chain got there: does not count
    c.stats->explored = 3;
    // Five trees already meet the second target of 2, yet one frame moves the chain to 1 and not
    // 2, because beginning the chop step clears its counter.
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 1);
    EXPECT_EQ(c.stats->choppedTrees, 0) << "the chop step starts from nothing";
    EXPECT_EQ(c.dialogues.started, std::vector<int>{2});
    c.stats->slums = 4;  // step 2 is not running yet
    c.stats->choppedTrees = 2;
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 2);
    EXPECT_EQ(c.stats->slums, 0);
    c.stats->slums = 1;
    c.stats->wheats = 1;
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 3) << "wheat placed before its step began does not count";
    c.stats->wheats = 1;
    c.stats->sawmills = 1;
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 4);
    c.stats->sawmills = 1;
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 5);
    // The third step starts dialogue 5 and the fourth starts 4, so the indexes do not rise with
    // the steps.
    EXPECT_EQ(c.dialogues.started, (std::vector<int>{2, 3, 5, 4, 6}));
    c.Frame();
    EXPECT_EQ(c.dialogues.started.size(), 5u) << "each step once";
}

TEST(SideQuestTest, AZeroTargetCompletesWithTheStepBeforeInTheSameFrame) {
    Chain c({1, 0, 2, 1, 1});
    c.stats->explored = 1;
    // One frame runs two steps: explored 1 meets target 1, then the chop count 0 meets target 0.
    // The third step needs 2 slums and stops the run.
    c.Frame();
    EXPECT_EQ(c.chain->tutorialProgress, 2);
    EXPECT_EQ(c.dialogues.started, (std::vector<int>{2, 3}));
    EXPECT_FALSE(c.chain->tutorialQuestCompleted[2]);
}

TEST(SideQuestTest, TheNextObjectiveShowsInThePanelWithLiveProgress) {
    Chain c({3, 2, 1, 1, 1});
    c.chain->NextTutorialObjective();
    EXPECT_TRUE(engine::Log::Contains("Tutorial objective!"));
    EXPECT_TRUE(c.display->tutorialQuest);
    EXPECT_EQ(c.display->nameText->text, "quest.explore") << "the key itself without a sheet";
    EXPECT_EQ(c.display->progressText->text, "0/3");
    c.stats->explored = 2;
    c.Frame();
    EXPECT_EQ(c.display->progressText->text, "2/3");
    // Past the last step nothing more is shown.
    c.chain->tutorialProgress = 5;
    // The first call's message would still be found in the log, so it has to go before the second
    // call is checked.
    engine::Log::Clear();
    c.chain->NextTutorialObjective();
    EXPECT_FALSE(engine::Log::Contains("Tutorial objective!"));
}
