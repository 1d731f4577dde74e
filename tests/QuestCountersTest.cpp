// The stored quest counters count what happens in play: a villa or a tax office rebuilt from a saved
// game is not brought into play again, so continuing the same save never finishes a daily quest.
#include <gtest/gtest.h>

#include "board/MapManager.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "support/GameSceneFixture.h"

using namespace kemet;

TEST(QuestCountersTest, BuildingsRebuiltFromASaveRaiseNoCounterAgain) {
    kemet::fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(3));
    MapManager& map = *MapManager::current;
    map.SwapTile(1, 1, map.TemplateOf(TileType::VillaPlus), false, true);
    map.SwapTile(2, 1, map.TemplateOf(TileType::TaxOffice), false, true);
    f.e.Step(0);
    ASSERT_EQ(settings::GetQuestGoal(f.settings, "villaQ"), 1) << "a villa that comes into play counts";
    ASSERT_EQ(settings::GetQuestGoal(f.settings, "taxQ"), 1);
    ASSERT_TRUE(SaveManager::current->SaveLevel());
    for (int visit = 0; visit < 3; ++visit) {
        std::optional<SaveData> save = SaveManager::current->LoadLevel(true);
        ASSERT_TRUE(save);
        ASSERT_TRUE(f.levels->ContinueCampaign(*save));
        f.e.Step(0);
        f.e.Step(0);
        f.e.Advance(0.3);
        ASSERT_EQ(MapManager::current->TileAt(1, 1)->tileID, ToInt(TileType::VillaPlus));
    }
    EXPECT_EQ(settings::GetQuestGoal(f.settings, "villaQ"), 1);
    EXPECT_EQ(settings::GetQuestGoal(f.settings, "taxQ"), 1);
}
