// The in-game menu: the pause freezes the whole game, the back key closes one panel at a time, and
// quitting saves the level or, after a victory, clears the saves.
#include <gtest/gtest.h>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "persistence/SaveManager.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "support/GameSceneFixture.h"
#include "ui/InGameMenu.h"

using namespace kemet;

namespace {

// Gives false both when no button has that name and when the button's own Press() returns false,
// so ASSERT_TRUE around it stops a test at a missing button as well as at one that refuses the
// press.
bool Press(engine::Engine& e, const char* name) {
    engine::Button* b = engine::EventSystem::FindButton(e, name);
    return b && b->Press();
}

}  // namespace

TEST(InGameMenuTest, ThePauseFreezesClockProductionDisastersAndRoutines) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    f.e.Advance(10.0);
    ASSERT_TRUE(Press(f.e, "OpenMenuPanel"));
    EXPECT_EQ(f.e.time.timeScale, 0.0f);
    // The snapshot is taken after the menu has opened, so any difference found later can only have
    // arisen while the time scale was 0.
    const double seconds = TimeSystem::current->seconds;
    const int food = StatsManager::current->food;
    const float countdown = EventManager::current->time;
    std::vector<float> timers;
    MapManager* map = MapManager::current;
    for (int x = 0; x < map->width; ++x)
        for (int y = 0; y < map->height; ++y)
            timers.push_back(map->TileAt(x, y)->actionTimer);
    // A count that differs after the wait would mean that routines had ended or started during the
    // pause.
    const size_t routines = f.e.scheduler().Count();

    f.e.Advance(60.0);  // a long look at the menu
    // Exact equality is meant, even for floating-point values: a paused step may not add the
    // smallest fraction.
    EXPECT_EQ(TimeSystem::current->seconds, seconds);
    EXPECT_EQ(StatsManager::current->food, food);
    EXPECT_EQ(EventManager::current->time, countdown);
    // The timers are matched by a running index, so this walk must keep the order in which they
    // were recorded: x outside, y inside.
    size_t i = 0;
    for (int x = 0; x < map->width; ++x)
        for (int y = 0; y < map->height; ++y)
            EXPECT_EQ(map->TileAt(x, y)->actionTimer, timers[i++]) << x << "," << y;
    EXPECT_EQ(f.e.scheduler().Count(), routines);

    ASSERT_TRUE(Press(f.e, "CloseMenuPanel"));
    EXPECT_EQ(f.e.time.timeScale, 1.0f);
    // Time has to move again once the panel closes; otherwise a clock that never runs would pass
    // the checks above.
    f.e.Advance(1.0);
    EXPECT_GT(TimeSystem::current->seconds, seconds);
}

TEST(InGameMenuTest, TheBackKeyClosesOnePanelPerPress) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    ASSERT_TRUE(Press(f.e, "OpenMenuPanel"));
    ASSERT_TRUE(Press(f.e, "OpenObjectivePanel"));
    engine::Object* menuPanel = f.e.Find("MenuPanel");
    engine::Object* encyclopedia = f.e.Find("EncyclopediaPanel");
    ASSERT_NE(menuPanel, nullptr);
    ASSERT_NE(encyclopedia, nullptr);
    // The encyclopedia opens over the pause panel, so it is drawn (and tapped) first.
    EXPECT_GT(encyclopedia->GetSiblingIndex(), menuPanel->GetSiblingIndex());

    // Clearing the log here ties the messages checked below to the back key presses that follow.
    engine::Log::Clear();
    f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    // The key press is only queued by PushInput; this single frame handles it. The float divisor
    // matters, as 1 / 60 in integers would be 0.
    f.e.Step(1 / 60.f);
    EXPECT_FALSE(encyclopedia->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());
    // Closing the upper panel must not resume the game while the pause panel is still open.
    EXPECT_EQ(f.e.time.timeScale, 0.0f);
    EXPECT_TRUE(engine::Log::Contains("Back button encyclopediaPanel"));

    f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    f.e.Step(1 / 60.f);
    EXPECT_FALSE(menuPanel->activeSelf());
    EXPECT_EQ(f.e.time.timeScale, 1.0f);
    EXPECT_TRUE(engine::Log::Contains("Back button menuPanel"));

    f.e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    f.e.Step(1 / 60.f);
    EXPECT_TRUE(engine::Log::Contains("Nothing to close"));
    EXPECT_EQ(f.e.sceneName(), kGameSceneName);  // the back key never leaves the game
}

TEST(InGameMenuTest, QuittingSavesTheLevelAndAVictoryRemovesOnlyItsOwnSave) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    f.e.Advance(5.0);
    ASSERT_TRUE(Press(f.e, "OpenMenuPanel"));
    ASSERT_TRUE(Press(f.e, "QuitGame"));
    // The scene is checked one frame after the button press.
    f.e.Step(1 / 60.f);
    EXPECT_EQ(f.e.sceneName(), "MenuScene");
    EXPECT_TRUE(f.files.Exists(SaveManager::kCampaignSaveFile));

    // A won level: its save goes, and the challenge in progress (paid with a ticket) stays.
    f.files.WriteAtomic(SaveManager::kChallengeSaveFile, "{}");
    ASSERT_TRUE(f.Start(0));
    // The save written by the quit must outlive the restart, or its absence after the victory
    // would prove nothing.
    ASSERT_TRUE(f.files.Exists(SaveManager::kCampaignSaveFile));
    GameManager::current->foodGoal = 1;  // met at once
    f.e.Advance(2.0);
    ASSERT_TRUE(GameManager::current->isCompleted);
    ASSERT_TRUE(GameManager::current->winScreen->activeSelf());
    EXPECT_FALSE(f.files.Exists(SaveManager::kCampaignSaveFile)) << "gone with the victory, not at the quit";
    ASSERT_TRUE(Press(f.e, "menuButton"));
    f.e.Step(1 / 60.f);
    EXPECT_EQ(f.e.sceneName(), "MenuScene");
    // Checked again after leaving, because the quit earlier in this test did write this file.
    EXPECT_FALSE(f.files.Exists(SaveManager::kCampaignSaveFile));
    // Comparing the text, not just the file's presence, also catches a challenge save that was
    // overwritten.
    EXPECT_EQ(f.files.ReadText(SaveManager::kChallengeSaveFile), "{}");
    EXPECT_EQ(f.levels->transfer()->savedGame, nullptr);
}
