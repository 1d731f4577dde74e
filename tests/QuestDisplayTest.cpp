// The quest panel: slides out on a show, goes back in 25 s of scaled time after the latest show (not
// while paused), the tab toggles it, and the main quest's progress follows the counts every frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "quests/MainQuest.h"
#include "quests/QuestDisplay.h"

namespace kemet {
namespace {

struct QuestDisplayTest : ::testing::Test {
    engine::Engine e;
    engine::Object* panel = nullptr;
    QuestDisplay* display = nullptr;
    ResourceCounts counts;
    GameManager game;  // the goals only; not in the scene

    void SetUp() override {
        engine::Object* o = e.CreateObject("QuestPanel");
        display = o->AddComponent<QuestDisplay>();
        panel = e.CreateObject("QuestDescription", o);
        panel->transform.localPosition.x = QuestDisplay::kHiddenX;
        display->questDescription = panel;
        display->nameText = e.CreateObject("nameText", panel)->AddComponent<engine::Label>();
        display->progressText = e.CreateObject("progressText", panel)->AddComponent<engine::Label>();
        display->sources = {&counts, &game};
        e.Step(0);
    }

    float X() const { return panel->transform.localPosition.x; }
};

TEST_F(QuestDisplayTest, ShowSlidesOutAndHidesAfterTwentyFiveSeconds) {
    display->DisplayNewQuest("Gather food", "97/150", false);
    EXPECT_TRUE(display->displayed);
    EXPECT_FALSE(display->tutorialQuest);
    EXPECT_EQ(display->nameText->text, "Gather food");
    EXPECT_EQ(display->progressText->text, "97/150");
    e.Advance(1.0);
    EXPECT_FLOAT_EQ(X(), QuestDisplay::kShownX);
    e.Advance(23.5);
    EXPECT_TRUE(display->displayed);
    e.Advance(1.0);
    EXPECT_FALSE(display->displayed);
    EXPECT_FALSE(display->HidePending());
    e.Advance(1.0);
    EXPECT_FLOAT_EQ(X(), QuestDisplay::kHiddenX);
}

TEST_F(QuestDisplayTest, SecondShowRestartsTheWait) {
    display->DisplayNewQuest("first", "1/2", false);
    e.Advance(10.0);
    display->DisplayNewQuest("second", "0/5", true);
    EXPECT_TRUE(display->tutorialQuest);
    e.Advance(20.0);  // 30 s after the first show, 20 s after the second
    EXPECT_TRUE(display->displayed);
    EXPECT_FLOAT_EQ(X(), QuestDisplay::kShownX);
    e.Advance(5.5);
    EXPECT_FALSE(display->displayed);
}

TEST_F(QuestDisplayTest, PauseHoldsThePanelOut) {
    display->DisplayNewQuest("q", "0/1", false);
    e.Advance(20.0);
    e.time.timeScale = 0;
    e.Advance(60.0);
    EXPECT_TRUE(display->displayed);
    e.time.timeScale = 1;
    e.Advance(4.5);
    EXPECT_TRUE(display->displayed);
    e.Advance(1.0);
    EXPECT_FALSE(display->displayed);
}

TEST_F(QuestDisplayTest, TabTogglesAndClosingByHandCancelsTheHide) {
    display->DisplayNewQuest("q", "0/1", false);
    e.Advance(1.0);
    display->ToggleQuestDisplay();
    EXPECT_FALSE(display->displayed);
    EXPECT_FALSE(display->HidePending());
    e.Advance(1.0);
    EXPECT_FLOAT_EQ(X(), QuestDisplay::kHiddenX);
    display->ToggleQuestDisplay();  // opened by hand: stays out
    EXPECT_TRUE(display->displayed);
    e.Advance(40.0);
    EXPECT_TRUE(display->displayed);
    EXPECT_FLOAT_EQ(X(), QuestDisplay::kShownX);
}

TEST_F(QuestDisplayTest, MainQuestProgressFollowsTheCounts) {
    game.foodGoal = 150;
    counts.food = 10;
    std::unique_ptr<MainQuest> quest = MakeMainQuest({"FoodQuest", "quest.food", 0});
    display->mainQuest = quest.get();
    display->ShowMainQuest();
    EXPECT_EQ(display->nameText->text, "quest.food");  // no sheet: the key
    EXPECT_EQ(display->progressText->text, "10/150");
    counts.food = 97;
    e.Step(1 / 60.f);
    EXPECT_EQ(display->progressText->text, "97/150");
    // A tutorial step on show is refreshed by its chain, not from the main quest.
    display->DisplayNewQuest("step", "0/3", true);
    counts.food = 120;
    e.Step(1 / 60.f);
    EXPECT_EQ(display->progressText->text, "0/3");
}

TEST_F(QuestDisplayTest, NoMainQuestShowsNothing) {
    display->ShowMainQuest();
    EXPECT_FALSE(display->displayed);
    EXPECT_EQ(display->nameText->text, "");
}

}  // namespace
}  // namespace kemet
