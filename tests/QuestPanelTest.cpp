// The quest panel in the real game scene: the level's main quest shows on a new map and once a saved map
// is rebuilt, its progress follows the counts, and it goes back in after 25 s.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

std::string FoodProgress() {
    return std::to_string(StatsManager::current->food) + "/" + std::to_string(GameManager::current->foodGoal);
}

TEST(QuestPanelTest, NewMapShowsTheMainQuestWithLiveProgress) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    QuestDisplay* display = QuestDisplay::current;
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->displayed);
    EXPECT_FALSE(display->tutorialQuest);
    EXPECT_EQ(display->nameText->text, f.text.Get("quest.food"));
    ASSERT_GT(GameManager::current->foodGoal, 0);
    EXPECT_EQ(display->progressText->text, FoodProgress());
    StatsManager::current->food += 7;
    f.e.Step(1 / 60.f);
    EXPECT_EQ(display->progressText->text, FoodProgress());
    f.e.Advance(26.0);
    EXPECT_FALSE(display->displayed);
}

TEST(QuestPanelTest, SavedMapShowsTheMainQuestOnceRebuilt) {
    SaveData save;
    {
        fixtures::GameSceneFixture f;
        ASSERT_TRUE(f.Start(0));
        save = SaveManager::current->SaveMapData(SaveManager::current->SaveResourceCount(SaveData{}));
        save.levelID = 0;
    }
    ASSERT_FALSE(save.originalTilesMatrix.empty());
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.levels->ContinueCampaign(save));
    f.e.Step(0);
    f.e.Step(0);
    ASSERT_NE(QuestDisplay::current, nullptr);
    EXPECT_FALSE(QuestDisplay::current->displayed);  // not before the map is rebuilt
    f.e.Advance(0.3);
    EXPECT_TRUE(QuestDisplay::current->displayed);
    EXPECT_EQ(QuestDisplay::current->nameText->text, f.text.Get("quest.food"));
    EXPECT_EQ(QuestDisplay::current->progressText->text, FoodProgress());
}

TEST(QuestPanelTest, TheTabOnScreenTogglesThePanelAndStaysInReachWhenIn) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    engine::EventSystem events{f.e};
    auto tap = [&](float x, float y) {
        events.HandleInput(engine::InputEvent::Down(x, y));
        events.HandleInput(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, x, y));
    };
    f.e.Advance(1.0);
    // The tab's centre in canvas units, out and in (the panel's layout in QuestPanel.cpp).
    tap(311, 826);
    EXPECT_FALSE(QuestDisplay::current->displayed);
    f.e.Advance(1.0);
    tap(24, 826);
    EXPECT_TRUE(QuestDisplay::current->displayed);
}

TEST(QuestPanelTest, EveryLevelHasItsQuest) {
    fixtures::GameSceneFixture f;
    for (const LevelRecord& r : f.content->levels) {
        SCOPED_TRACE(r.data.levelName);
        const MainQuest* quest = f.levels->Get(r.data.levelID)->mainQuest;
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->goalString, r.data.mainQuestData.goalString);
    }
}

}  // namespace
}  // namespace kemet
