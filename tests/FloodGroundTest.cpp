// What a flood leaves behind: a building flooded when the game was saved gets its ground back on
// loading, and a flood with nothing under it dries out as a plain once instead of ending every frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/kinds/FloodedTile.h"
#include "engine/core/Log.h"
#include "support/TileLifeFixture.h"

using namespace kemet;
using engine::Log;

namespace {

SaveData FloodedFarmSave() {
    SaveData s;
    const size_t n = 9;
    s.originalTilesMatrix.assign(n, TileType::Plain);
    s.buildingsMatrix.assign(n, TileType::Plain);
    s.exploredMatrix.assign(n, true);
    s.fireMatrix.assign(n, false);
    s.plagueMatrix.assign(n, false);
    s.timesMatrix.assign(n, 0.0f);
    // Cell (1, 1): a farm under a flood with 2 s to run.
    s.originalTilesMatrix[4] = TileType::Farm;
    s.buildingsMatrix[4] = TileType::Flood;
    s.timesMatrix[4] = 2;
    s.years = 2500;
    return s;
}

int CountLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : Log::Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(FloodGroundTest, ABuildingSavedUnderAFloodStandsOnAPlainAgain) {
    struct Case {
        const char* what;
        std::function<void(test::TileLife&)> end;  // what happens to the farm once the water is gone
    };
    const Case cases[] = {
        {"demolished", [](test::TileLife& life) { life.At(1, 1)->DemolishTile(); }},
        {"burnt down",
         [](test::TileLife& life) {
             life.At(1, 1)->CreateFire();
             life.Run(11);  // the level's destruction time is 10 s
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TileLife life(3);
        life.board.startUp->statsManager = life.stats;
        ASSERT_TRUE(life.board.startUp->LoadMap(FloodedFarmSave()));
        life.Run(0.25);  // the finishing routines put the flood back over the farm
        ASSERT_EQ(life.At(1, 1)->tileType, TileType::Flood);
        SingleTile* farm = MapManager::TileOf(life.At(1, 1)->originalTile);
        ASSERT_NE(farm, nullptr);
        ASSERT_EQ(farm->tileType, TileType::Farm);
        SingleTile* ground = MapManager::TileOf(farm->originalTile);
        ASSERT_NE(ground, nullptr) << "the farm stands on nothing";
        EXPECT_EQ(ground->tileType, TileType::Plain);
        EXPECT_TRUE(ground->isExplored);

        life.Run(2.5);  // the flood drains
        ASSERT_EQ(life.At(1, 1)->tileType, TileType::Farm);
        c.end(life);
        life.Step();
        EXPECT_EQ(life.At(1, 1)->tileType, TileType::Plain);
        EXPECT_TRUE(life.At(1, 1)->isExplored);
        EXPECT_FALSE(Log::Contains("No original tile for"));
    }
}

TEST(FloodGroundTest, AFloodOnNothingDriesOutAsAPlainOnce) {
    test::TileLife life(3);
    life.Fill(TileType::Plain);
    life.ExploreAll();
    engine::Object* o =
        life.board.mapManager->SwapTile(1, 1, life.board.content[TileType::Flood], false, false);
    o->GetComponent<FloodedTile>()->SetFloodTime(1);
    life.Step();
    ASSERT_EQ(life.Disasters(), 1);
    Log::Clear();
    life.Run(2);
    EXPECT_EQ(life.At(1, 1)->tileType, TileType::Plain);
    EXPECT_TRUE(life.At(1, 1)->isExplored);
    EXPECT_EQ(life.Disasters(), 0);
    EXPECT_EQ(CountLines("Flood ended"), 1);
}
