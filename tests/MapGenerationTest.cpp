// Building the board: new maps, start buildings, bonus tiles, the challenge map, saved maps, the two
// cell primitives, and the refusal of records that do not fit the map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/MapValidation.h"
#include "engine/services/Json.h"
#include "model/ChallengeMapData.h"
#include "model/SaveData.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::CellsOf;
using Cells = std::vector<GridCell>;
using engine::Log;

namespace {

// A game scene around the board: hand-over, level template, clock and counters. The level manager
// is awake but held back from its own start step, so only the map's start step runs.
struct GameBoard : Board {
    // These pointers are filled in the constructor and never deleted by the fixture. The objects
    // behind them come from the engine member of Board, so a test may use them only while its
    // GameBoard exists.
    SceneTransferObject* transfer = nullptr;
    LevelTemplate* level = nullptr;
    LevelManager* levelManager = nullptr;
    StatsManager* stats = nullptr;
    TimeSystem* clock = nullptr;

    // Board is constructed first, because the body needs its engine, mapManager, startUp and
    // content. Every link is set by hand here, before a frame has run, so a test can still change
    // the level or the hand-over before it calls Start. The fixed default seed makes a test draw
    // the same map on each run.
    explicit GameBoard(int32_t side, uint64_t seed = 77) : Board(side, seed) {
        transfer = engine.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        level = engine.CreateObject("Level")->AddComponent<LevelTemplate>();
        transfer->currentLevelTemplate = level;
        clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        clock->enabled = false;  // the calendar stays where set-up and loading put it
        stats = engine.CreateObject("StatsManager")->AddComponent<StatsManager>();
        levelManager = engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
        levelManager->enabled = false;
        levelManager->currentLevelTemplate = level;
        levelManager->timeSystem = clock;
        levelManager->mapManager = mapManager;
        // The start-up component gets its partners directly from the fixture, and they must be in
        // place before the first frame, when its start step reads the hand-over and sets the
        // clock.
        startUp->levelManager = levelManager;
        startUp->statsManager = stats;
        startUp->timeSystem = clock;
        // The number in each name equals its position in the list. The exploration test relies on
        // this when it rebuilds the expected sprite name from fogOfWarIndex.
        mapManager->fogOfWars = {"fog0", "fog1", "fog2"};
        // Every cell a forest unless a test says otherwise.
        mapManager->mapTiles = {content[TileType::Forest], content[TileType::Water],
                                content[TileType::Mountain]};
        // The map manager starts with zero chances so that the level's list has to arrive from the
        // template. DrawPileFollowsTheChancesAndDropsTheSurplus checks that the start step copied
        // it.
        mapManager->tilesChance = {0, 0, 0};
        // The chances are tile counts matched by position to mapTiles, not percentages. With side
        // 10 this gives 100 forests, no water and no mountains, exactly one template per cell.
        level->tilesChance = {side * side, 0, 0};
        // Integer division puts the camp at (5, 5) for side 10 and at (1, 1) for side 3. Many
        // expectations below are written against (5, 5).
        level->startingPosition = {side / 2, side / 2};
        // The three sources of a year differ on purpose: 2500 from the level, 1800 from
        // UniformChallenge and 1200 from UniformSave. The clock alone therefore tells which way
        // the start step went.
        level->startingYear = 2500;
    }

    // The first frame runs the map's start step; the finishing routines are due 0.1 s later.
    void Start() { engine.Step(1.0f / 60.0f); }
    // A quarter of a second is comfortably past the 0.1 s delay. Call it after Start or LoadMap,
    // since those are what schedule the delayed work.
    void Finish() { engine.Advance(0.25); }
    std::vector<std::string> Lines() const { return Log::Lines(); }
};

// Builds a save whose six matrices each have side * side cells, so it fits a board of that side
// and no other. The counts are non-zero so that a restored value can be told from a default one.
// Passing the same kind twice describes bare ground, and None as the underlying kind describes a
// tile with nothing beneath it.
SaveData UniformSave(int32_t side, TileType under, TileType building) {
    SaveData s;
    const size_t n = static_cast<size_t>(side * side);
    s.years = 1200;
    s.months = 3;
    s.timeCyclesCount = 40;
    s.seconds = 120;
    s.popCount = 17;
    s.foodCount = 23;
    s.originalTilesMatrix.assign(n, under);
    s.buildingsMatrix.assign(n, building);
    s.exploredMatrix.assign(n, false);
    s.fireMatrix.assign(n, false);
    s.plagueMatrix.assign(n, false);
    s.timesMatrix.assign(n, 0.0f);
    return s;
}

// The record has the right size but no Camp unless kind is Camp, and a record without one is
// refused. Callers that want it accepted must write a Camp into one cell first.
ChallengeMapData UniformChallenge(int32_t side, TileType kind) {
    ChallengeMapData c;
    c.startYear = 1800;
    c.originalTilesMatrix.assign(static_cast<size_t>(side * side), kind);
    c.exploredMatrix.assign(static_cast<size_t>(side * side), false);
    return c;
}

// Index of a cell in the matrices: x is the slow coordinate and y the fast one, so on side 10 the
// cell (3, 7) is 37 and (7, 3) is 73. The cells' order among the container's children is the same.
// The fixture's own At takes two arguments and returns the tile, not an index.
size_t At(int32_t side, int32_t x, int32_t y) {
    return static_cast<size_t>(x * side + y);
}

}  // namespace

// --- choosing the way ---

TEST(MapGenerationTest, ScenarioWithoutSaveGeneratesAndLogs) {
    GameBoard g(10);
    g.Start();
    const auto lines = g.Lines();
    // The size is asserted first because the next lines index into the log, and reading past its
    // end would be undefined.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Scenario started");
    EXPECT_EQ(lines[1], "Saved Game not found, generate map");
    EXPECT_EQ(g.clock->years, 2500);  // the level's starting year, set with the start position
}

// A save with no cells is treated as a request for a new map, not as a bad record. It takes its
// own log line, different from the one for a missing save, and generation then runs as usual with
// the camp at the level's start position.
TEST(MapGenerationTest, ScenarioWithEmptySavedMatrixGenerates) {
    GameBoard g(10);
    SaveData empty;
    g.transfer->savedGame = std::make_shared<SaveData>(empty);
    g.Start();
    EXPECT_TRUE(Log::Contains("Level loaded from GameScene -> Generate map"));
    EXPECT_FALSE(Log::Contains("Saved Game found, map loaded"));
    EXPECT_EQ(g.At(5, 5)->tileType, TileType::Camp);
}

TEST(MapGenerationTest, ChallengeSaveWithYearZeroBuildsTheChallengeMap) {
    GameBoard g(10);
    g.transfer->isChallenge = true;
    // The matrices are full and valid, so year zero is the only thing that keeps this save from
    // being loaded. Had it been loaded, (0, 0) would be Plain and the clock would not show the
    // challenge's 1800.
    SaveData save = UniformSave(10, TileType::Plain, TileType::Plain);
    save.years = 0;
    ChallengeMapData record = UniformChallenge(10, TileType::Meadow);
    // The Camp goes to index 23. Without it the record would be refused and a map generated from
    // the level instead.
    record.originalTilesMatrix[At(10, 2, 3)] = TileType::Camp;
    g.transfer->savedGame = std::make_shared<SaveData>(save);
    g.transfer->challengeData = std::make_shared<ChallengeMapData>(record);
    g.Start();
    const auto lines = g.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Challenge started");
    EXPECT_EQ(lines[1], "Level loaded from GameScene -> Generate map");
    EXPECT_EQ(g.At(0, 0)->tileType, TileType::Meadow);
    EXPECT_EQ(g.clock->years, 1800);
}

// --- new map ---

TEST(MapGenerationTest, NewMapExploresTheMainBuildingAndItsNeighbours) {
    GameBoard g(10);
    g.Start();
    const SingleTile* main = g.At(5, 5);
    EXPECT_EQ(main->tileType, TileType::Camp);
    // The main building is its own underlying tile. This self-reference marks it as having nothing
    // to give back, which SwapToOriginalTile depends on.
    EXPECT_EQ(main->originalTile, g.Cell(5, 5));
    EXPECT_TRUE(main->isExplored);
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y) {
            // The camp and its four side neighbours form a plus shape of five cells. Diagonals
            // such as (4, 4) must stay under fog.
            const bool near =
                (x == 5 && (y == 4 || y == 6)) || (y == 5 && (x == 4 || x == 6)) || (x == 5 && y == 5);
            const SingleTile* t = g.At(x, y);
            EXPECT_EQ(t->isExplored, near) << x << "," << y;
            EXPECT_EQ(t->corX, x);
            EXPECT_EQ(t->corY, y);
            if (!near) {
                // rfind with position 0 can match only at the start of the string, so this is a
                // prefix test: the sprite on show must be one of the fog sprites.
                EXPECT_EQ(t->CurrentSprite().rfind("fog", 0), 0u) << x << "," << y;
                EXPECT_EQ(t->fogSprite, "fog" + std::to_string(t->fogOfWarIndex));
            }
        }
    // The forest the camp replaced stays under it, inactive, in the container, behind the map's cells.
    EXPECT_EQ(g.container->GetChild(5 * 10 + 5), g.Cell(5, 5));
    const engine::Object* under = g.container->GetChild(10 * 10);
    EXPECT_FALSE(under->activeSelf());
    EXPECT_EQ(under->GetComponent<SingleTile>()->tileType, TileType::Forest);
}

// A camp at (0, 9) would also have neighbours (-1, 9) and (0, 10), both off the board. Only (1, 9)
// and (0, 8) remain, and the diagonal (1, 8) stays unexplored as it would in the middle of the
// map.
TEST(MapGenerationTest, NewMapInACornerExploresOnlyTheNeighboursInside) {
    GameBoard g(10);
    g.level->startingPosition = {0, 9};
    g.Start();
    EXPECT_TRUE(g.At(1, 9)->isExplored);
    EXPECT_TRUE(g.At(0, 8)->isExplored);
    EXPECT_FALSE(g.At(1, 8)->isExplored);
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Camp), 1);
}

TEST(MapGenerationTest, DrawPileFollowsTheChancesAndDropsTheSurplus) {
    GameBoard g(10);
    g.level->tilesChance = {60, 30, 20};  // 110 templates for 100 cells
    g.Start();
    const int32_t forests = g.mapManager->GetNumberOfTiles(TileType::Forest);
    const int32_t water = g.mapManager->GetNumberOfTiles(TileType::Water);
    const int32_t mountains = g.mapManager->GetNumberOfTiles(TileType::Mountain);
    // The forest, water or mountain under the camp still exists as an inactive child, but the
    // count does not include it. If it did, the sum would be 100.
    EXPECT_EQ(forests + water + mountains, 99);  // one cell is the camp
    EXPECT_LE(forests, 60);
    EXPECT_LE(water, 30);
    EXPECT_LE(mountains, 20);
    // Lower bound for the unluckiest draw: all ten surplus templates are forests and the camp then
    // covers one more, so 60 - 10 - 1 = 49 must remain. The water bound works the same way and
    // gives 19.
    EXPECT_GE(forests, 60 - 10 - 1);
    EXPECT_GE(water, 30 - 10 - 1);
    // Templates that found no cell are discarded, so a later generation cannot draw leftovers from
    // this one.
    EXPECT_TRUE(g.mapManager->tilesStack.empty());
    EXPECT_EQ(g.mapManager->tilesChance, (std::vector<int32_t>{60, 30, 20}));
}

TEST(MapGenerationTest, SameSeedSameMap) {
    // Builds a fresh board for each call, so the seed is the only difference between two results.
    // Each cell is packed into one number with the fog index as the last digit, which holds for
    // the three fog sprites: a tileID of 4 with fog 2 gives 42. With 120 templates for 100 cells
    // the kinds depend on the draw too.
    auto kinds = [](uint64_t seed) {
        GameBoard g(10, seed);
        g.level->tilesChance = {40, 40, 40};
        g.Start();
        std::vector<int32_t> out;
        for (int32_t x = 0; x < 10; ++x)
            for (int32_t y = 0; y < 10; ++y)
                out.push_back(g.At(x, y)->tileID * 10 + g.At(x, y)->fogOfWarIndex);
        return out;
    };
    EXPECT_EQ(kinds(5), kinds(5));
    EXPECT_NE(kinds(5), kinds(6));
}

TEST(MapGenerationTest, ChildOrderIsCellOrderOnAFreshMap) {
    GameBoard g(3);
    g.level->startingPosition = {2, 2};  // the camp's leftover forest goes last
    g.Start();
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y) {
            // Children run through y first and then x, so (1, 2) is child 1 * 3 + 2 = 5. The
            // covered forest comes after them as child 9.
            EXPECT_EQ(g.container->GetChild(x * 3 + y), g.Cell(x, y));
            EXPECT_EQ(g.Cell(x, y)->name, "Tile X: " + std::to_string(x) + " Y: " + std::to_string(y));
        }
}

TEST(MapGenerationTest, StartBuildingsStandOnExploredGround) {
    GameBoard g(10);
    // Positions and kinds are paired by index: the ship goes to (1, 1) and the farm to (8, 2).
    // Both cells are unexplored forest beforehand, so explored ground under the buildings must
    // come from the placement itself.
    g.level->startBuildingsPositions = {{1, 1}, {8, 2}};
    g.level->startBuildings = {TileType::Ship, TileType::Farm};
    g.Start();
    EXPECT_EQ(g.At(1, 1)->tileType, TileType::Forest);  // nothing placed before 0.1 s
    g.Finish();

    const SingleTile* ship = g.At(1, 1);
    // Fatal on purpose: if the ship was not placed, the lines below would look through the
    // underlying tile of something else. A ship is expected on water and a farm on plain, whatever
    // the cell held before.
    ASSERT_EQ(ship->tileType, TileType::Ship);
    const SingleTile* water = MapManager::TileOf(ship->originalTile);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->tileType, TileType::Water);
    EXPECT_TRUE(water->isExplored);

    const SingleTile* farm = g.At(8, 2);
    ASSERT_EQ(farm->tileType, TileType::Farm);
    const SingleTile* plain = MapManager::TileOf(farm->originalTile);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->tileType, TileType::Plain);
    EXPECT_TRUE(plain->isExplored);
    EXPECT_EQ(plain->originalTile, farm->originalTile);  // the plain is its own underlying tile
    EXPECT_FALSE(farm->originalTile->activeSelf());
}

// Placement stops at the shorter list. The first position gets the house, the second has no kind
// and keeps its forest, and the mismatch is logged rather than ending the start.
TEST(MapGenerationTest, StartBuildingListShorterThanItsPositionsPlacesWhatItNames) {
    GameBoard g(10);
    g.level->startBuildingsPositions = {{1, 1}, {2, 2}};
    g.level->startBuildings = {TileType::House};
    g.Start();
    g.Finish();
    EXPECT_EQ(g.At(1, 1)->tileType, TileType::House);
    EXPECT_EQ(g.At(2, 2)->tileType, TileType::Forest);
    EXPECT_TRUE(Log::Contains("start buildings for 2 positions"));
}

TEST(MapGenerationTest, BonusTilesFollowTheDiamondOnMeadowsAndPassOverBuildings) {
    GameBoard g(10);
    // Start buildings must be placed before the bonus tiles. In the other order the Well would
    // take (6, 5), the first cell of the diamond.
    g.level->startBuildingsPositions = {{6, 5}, {5, 4}};  // two diamond cells already built on
    g.level->startBuildings = {TileType::House, TileType::Farm};
    g.transfer->bonusTiles = {TileType::Well, TileType::Forester, TileType::Temple};
    g.Start();
    g.Finish();
    // Diamond of (5, 5): (6,5) (4,5) (5,6) (5,4) (4,6) ...; the buildings at (6,5) and (5,4) are passed over.
    EXPECT_EQ(g.At(4, 5)->tileType, TileType::Well);
    EXPECT_EQ(g.At(5, 6)->tileType, TileType::Forester);
    EXPECT_EQ(g.At(4, 6)->tileType, TileType::Temple);
    // This cell is also two steps from the camp, but the list of three kinds has run out before
    // the walk reaches it.
    EXPECT_EQ(g.At(4, 4)->tileType, TileType::Forest);
    EXPECT_EQ(g.At(6, 5)->tileType, TileType::House);
    // Each bonus cell is a chain of three tiles: the building, then an explored meadow, then the
    // explored forest. Removing the building should therefore uncover the meadow, and the forest
    // is still reachable below it.
    for (GridCell c : Cells{{4, 5}, {5, 6}, {4, 6}}) {
        const SingleTile* meadow = MapManager::TileOf(g.At(c.x, c.y)->originalTile);
        ASSERT_NE(meadow, nullptr) << c;
        EXPECT_EQ(meadow->tileType, TileType::Meadow) << c;
        EXPECT_TRUE(meadow->isExplored) << c;
        // The meadow's own underlying tile is the explored forest it replaced.
        const SingleTile* forest = MapManager::TileOf(meadow->originalTile);
        ASSERT_NE(forest, nullptr);
        EXPECT_EQ(forest->tileType, TileType::Forest);
        EXPECT_TRUE(forest->isExplored);
    }
    EXPECT_TRUE(g.transfer->bonusTiles.empty());
}

TEST(MapGenerationTest, BonusTilesBeyondTheFreeCellsAreNotCarriedIntoTheNextStart) {
    GameBoard g(3);
    g.level->startingPosition = {0, 0};
    // Diamond of (0, 0) on 3 x 3: (1,0) (0,1) (1,1) (0,2) (2,0): five cells.
    g.transfer->bonusTiles = std::vector<TileType>(7, TileType::House);
    // Entries 0 to 4 are houses and fill the five cells. Entries 5 and 6 are given other kinds, so
    // finding no Well shows that the list is used from the front and its tail is dropped.
    g.transfer->bonusTiles[5] = TileType::Well;
    g.transfer->bonusTiles[6] = TileType::Farm;
    g.transfer->SetBonus(CurrencyType::house, 1);
    g.Start();
    g.Finish();
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::House), 5);
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Well), 0);
    // The boxes were spent on this start.
    EXPECT_TRUE(g.transfer->bonusTiles.empty());
    EXPECT_EQ(g.transfer->GetBonus(CurrencyType::house), 0);
    // The diamond reaches two steps from the camp, and (2, 2) is four steps away, so it stays
    // forest even though bonus tiles were left over.
    EXPECT_EQ(g.At(2, 2)->tileType, TileType::Forest);
}

TEST(MapGenerationTest, ContentFaultsAreLoggedAndTheMapStillFills) {
    GameBoard g(10);
    g.level->tilesChance = {30, 0, 0};  // 30 tiles for 100 cells
    // The cast makes a kind that has no entry among the templates. Putting it first shows that a
    // bad entry is skipped without using up a cell.
    g.transfer->bonusTiles = {static_cast<TileType>(77), TileType::Well};
    g.Start();
    g.Finish();
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            ASSERT_NE(g.At(x, y), nullptr) << x << "," << y;
    // 100 cells less the camp and the Well. Only 30 forests were in the pile, so the cells it
    // could not serve were filled with forest as well.
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Forest), 98);
    EXPECT_TRUE(Log::Contains("fewer tiles than the map has cells"));
    // The kind without a template is dropped; the next kind still gets the first cell of the diamond.
    EXPECT_TRUE(Log::Contains("Bonus tile 77 has no template"));
    EXPECT_EQ(g.At(6, 5)->tileType, TileType::Well);
    EXPECT_TRUE(g.transfer->bonusTiles.empty());
}

// --- the two cell primitives ---

TEST(MapGenerationTest, SwapTileKeepsOrDestroysTheOldTile) {
    Board b(3);
    b.FillMap(TileType::Plain);
    engine::Object* old = b.Cell(1, 1);
    // The index is read before the swap, because the new tile must take this place among the
    // children. Loops that go through the container in cell order would otherwise meet the wrong
    // tile.
    const int index = old->GetSiblingIndex();
    // The odd depth of 7 shows that the new tile takes over x and y but sets z back to 0.
    old->transform.localPosition = {40, 50, 7};
    // The last argument decides the fate of the old tile. True keeps it, inactive, as the new
    // tile's originalTile; false marks it for destruction and leaves originalTile null, as the
    // second half of the test shows.
    engine::Object* farm = b.mapManager->SwapTile(1, 1, b.content[TileType::Farm], false, true);
    EXPECT_EQ(b.Cell(1, 1), farm);
    EXPECT_EQ(farm->GetSiblingIndex(), index);
    EXPECT_EQ(farm->parent(), b.container);
    EXPECT_EQ(farm->transform.localPosition, (engine::Vec3{40, 50, 0}));
    EXPECT_EQ(MapManager::TileOf(farm)->originalTile, old);
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(b.At(1, 1)->corX, 1);
    EXPECT_EQ(b.At(1, 1)->corY, 1);

    engine::Object* plain = b.Cell(0, 0);
    engine::Object* replaced = b.mapManager->SwapTile(0, 0, b.content[TileType::Water], false, false);
    // Destruction is deferred, so the old tile can still be read at this point even though its
    // cell already holds the water tile.
    EXPECT_TRUE(plain->destroyPending());
    EXPECT_EQ(MapManager::TileOf(replaced)->originalTile, nullptr);
    EXPECT_FALSE(MapManager::TileOf(replaced)->isExplored);  // a swap never explores
}

TEST(MapGenerationTest, SwapOverUpgradablePassesItsUnderlyingTileExceptForAFlood) {
    Board b(3);
    b.FillMap(TileType::Plain);
    engine::Object* plain = b.Cell(2, 1);
    engine::Object* house = b.mapManager->SwapTile(2, 1, b.content[TileType::House], false, true);
    ASSERT_EQ(MapManager::TileOf(house)->originalTile, plain);
    // The new tile's originalTile skips the house and points at the plain, so an upgraded building
    // gives back the ground and not its earlier stage.
    engine::Object* villa = b.mapManager->SwapTile(2, 1, b.content[TileType::Villa], false, true);
    EXPECT_EQ(MapManager::TileOf(villa)->originalTile, plain);  // the house is passed over
    // The fourth argument is true only for the floods here. It turns off the skipping, because the
    // flooded building itself must come back when the water goes.
    engine::Object* flood = b.mapManager->SwapTile(2, 1, b.content[TileType::Flood], true, true);
    EXPECT_EQ(MapManager::TileOf(flood)->originalTile, villa);  // a flood keeps the flooded tile
    // Over a house directly, a flood keeps the house.
    engine::Object* house2 = b.mapManager->SwapTile(0, 2, b.content[TileType::House], false, true);
    engine::Object* flood2 = b.mapManager->SwapTile(0, 2, b.content[TileType::Flood], true, true);
    EXPECT_EQ(MapManager::TileOf(flood2)->originalTile, house2);
}

TEST(MapGenerationTest, SwapToOriginalTileGivesTheCellBack) {
    Board b(3);
    b.FillMap(TileType::Forest);
    // The forest is explored before the farm covers it, so the later check shows that its state
    // survives being covered.
    b.Explore(1, 1);
    engine::Object* forest = b.Cell(1, 1);
    engine::Object* farm = b.mapManager->SwapTile(1, 1, b.content[TileType::Farm], false, true);
    engine::Object* back = b.mapManager->SwapToOriginalTile(farm);
    EXPECT_EQ(back, forest);
    EXPECT_EQ(b.Cell(1, 1), forest);
    EXPECT_TRUE(forest->activeSelf());
    EXPECT_TRUE(b.At(1, 1)->isExplored);  // as it was when covered
    // The farm is flagged as well as queued for destruction. Until the engine removes it, code
    // that still holds the tile can tell from the flag that it is on its way out.
    EXPECT_TRUE(MapManager::TileOf(farm)->beingDestroyed);
    EXPECT_TRUE(farm->destroyPending());
    // The forest returns to child 4, the place of (1, 1) on side 3, and not to the end where
    // covered tiles are kept.
    EXPECT_EQ(forest->GetSiblingIndex(), 1 * 3 + 1);

    // A chopped-out forest from generation has nothing underneath: an explored meadow.
    engine::Object* meadow = b.mapManager->SwapToOriginalTile(forest);
    EXPECT_EQ(b.Cell(1, 1), meadow);
    EXPECT_EQ(MapManager::TileOf(meadow)->tileType, TileType::Meadow);
    EXPECT_TRUE(MapManager::TileOf(meadow)->isExplored);
    EXPECT_TRUE(forest->destroyPending());
}

TEST(MapGenerationTest, SwapToOriginalTileLeavesTheMainBuildingAndLogs) {
    Board b(3);
    b.FillMap(TileType::Plain);
    engine::Object* camp = b.mapManager->SwapTile(1, 1, b.content[TileType::Camp], false, true);
    // Sets up by hand the self-reference that map generation gives the main building. Without it
    // the camp would hand the cell back to the plain it was built on.
    MapManager::TileOf(camp)->originalTile = camp;
    EXPECT_EQ(b.mapManager->SwapToOriginalTile(camp), camp);
    EXPECT_TRUE(Log::Contains("No original tile for tile.Camp, current tile returned"));
    // Nothing underneath and not a terrain action tile: the same.
    engine::Object* plain = b.Cell(0, 0);
    EXPECT_EQ(b.mapManager->SwapToOriginalTile(plain), plain);
    EXPECT_EQ(Log::Count("No original tile for tile.Plain, current tile returned"), 1u);
    EXPECT_EQ(b.Cell(0, 0), plain);
}

// --- challenge map ---

TEST(MapGenerationTest, ChallengeMapFollowsItsRecord) {
    GameBoard g(10);
    g.transfer->isChallenge = true;
    ChallengeMapData record = UniformChallenge(10, TileType::Plain);
    // The camp stands at (3, 7), away from the level's (5, 5), so the test can tell that the
    // position came from the record.
    record.originalTilesMatrix[At(10, 3, 7)] = TileType::Camp;
    record.originalTilesMatrix[At(10, 0, 1)] = TileType::Water;
    // In a challenge the explored cells are taken from the matrix. This writes the same plus shape
    // that a generated map would open around its camp.
    for (GridCell c : Cells{{3, 7}, {4, 7}, {2, 7}, {3, 8}, {3, 6}})
        record.exploredMatrix[At(10, c.x, c.y)] = true;
    g.transfer->challengeData = std::make_shared<ChallengeMapData>(record);
    g.transfer->bonusTiles = {TileType::Well};
    g.Start();
    EXPECT_EQ(g.Lines()[1], "Saved Game not found, generate map");
    EXPECT_EQ(g.At(0, 1)->tileType, TileType::Water);
    EXPECT_EQ(g.At(3, 7)->tileType, TileType::Camp);
    EXPECT_TRUE(g.At(4, 7)->isExplored);
    EXPECT_FALSE(g.At(4, 8)->isExplored);
    EXPECT_EQ(g.clock->years, 1800);
    g.Finish();
    // The first diamond cell of the camp takes the bonus; no start buildings, no sacred grounds.
    EXPECT_EQ(g.At(4, 7)->tileType, TileType::Well);
    // The Meadow count covers the tiles standing on the cells, not what lies beneath them, so a
    // Well with ground of its own does not disturb this check.
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Meadow), 0);
}

TEST(MapGenerationTest, BadChallengeRecordsAreRefusedAndANewMapIsMade) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one damages an otherwise valid record in a single way, except the first, whose
        // fault is the missing camp itself.
        void (*spoil)(ChallengeMapData&);
        const char* fault;
    };
    const Case cases[] = {
        {"no camp", [](ChallengeMapData&) {}, "no Camp"},
        {"short terrain", [](ChallengeMapData& c) { c.originalTilesMatrix.pop_back(); },
         "originalTilesMatrix has 99 cells instead of 100"},
        {"long explored", [](ChallengeMapData& c) { c.exploredMatrix.push_back(true); },
         "exploredMatrix has 101 cells instead of 100"},
        {"kind without template",
         [](ChallengeMapData& c) { c.originalTilesMatrix[5] = static_cast<TileType>(57); },
         "originalTilesMatrix[5] names kind 57"},
        {"None as terrain", [](ChallengeMapData& c) { c.originalTilesMatrix[0] = TileType::None; },
         "originalTilesMatrix[0] names kind 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBoard g(10);
        g.transfer->isChallenge = true;
        ChallengeMapData record = UniformChallenge(10, TileType::Plain);
        // All other cases get a Camp at (3, 3), index 33, so the fault named in the table is the
        // only one in the record.
        if (std::string(c.name) != "no camp") record.originalTilesMatrix[At(10, 3, 3)] = TileType::Camp;
        c.spoil(record);
        // The validator is asked directly first, then the same text is looked for in the log after
        // a start. This ties the reported reason to the refusal the player's start goes through. A
        // substring is compared so that the message may say more.
        EXPECT_NE(ValidateChallengeData(record, 10, g.tiles->tileTemplateDictionary).find(c.fault),
                  std::string::npos);
        g.transfer->challengeData = std::make_shared<ChallengeMapData>(record);
        g.Start();
        EXPECT_TRUE(Log::Contains("Challenge map refused: "));
        EXPECT_TRUE(Log::Contains(c.fault));
        EXPECT_EQ(g.At(5, 5)->tileType, TileType::Camp);  // generated from the level's chances
        // The record says Plain for this cell, so Forest shows that nothing of the refused record
        // was used.
        EXPECT_EQ(g.At(0, 0)->tileType, TileType::Forest);
    }
}

// --- saved map ---

TEST(MapGenerationTest, LoadingRestoresCountsClockAndCells) {
    GameBoard g(3);
    // The special cells lie at indices 1, 4 and 8 of the nine. Terrain and clock are checked after
    // the first frame, buildings and disasters only after Finish.
    SaveData save = UniformSave(3, TileType::Plain, TileType::Plain);
    // (0,1): a farm on a plain; (1,1): a forest with nothing underneath; (2,2): a burning plagued house.
    save.buildingsMatrix[At(3, 0, 1)] = TileType::Farm;
    save.timesMatrix[At(3, 0, 1)] = 4.5f;
    save.exploredMatrix[At(3, 0, 1)] = true;
    save.originalTilesMatrix[At(3, 1, 1)] = TileType::None;
    save.buildingsMatrix[At(3, 1, 1)] = TileType::Forest;
    save.timesMatrix[At(3, 1, 1)] = 2.0f;
    save.exploredMatrix[At(3, 1, 1)] = true;
    save.buildingsMatrix[At(3, 2, 2)] = TileType::House;
    save.fireMatrix[At(3, 2, 2)] = true;
    save.plagueMatrix[At(3, 2, 2)] = true;
    save.timesMatrix[At(3, 0, 0)] = 1.25f;
    save.exploredMatrix[At(3, 0, 0)] = true;
    g.transfer->savedGame = std::make_shared<SaveData>(save);
    g.Start();
    EXPECT_EQ(g.Lines()[1], "Saved Game found, map loaded");
    EXPECT_EQ(g.clock->years, 1200);
    EXPECT_EQ(g.clock->months, 3);
    EXPECT_EQ(g.stats->population, 17);

    // Equal kinds: one tile, its own underlying tile, with the saved time and exploration.
    const SingleTile* own = g.At(0, 0);
    EXPECT_EQ(own->tileType, TileType::Plain);
    EXPECT_EQ(own->originalTile, g.Cell(0, 0));
    EXPECT_FLOAT_EQ(own->actionTimer, 1.25f);
    EXPECT_TRUE(own->isExplored);
    // None underneath: the stored tile alone.
    const SingleTile* forest = g.At(1, 1);
    EXPECT_EQ(forest->tileType, TileType::Forest);
    EXPECT_EQ(forest->originalTile, nullptr);
    EXPECT_FLOAT_EQ(forest->actionTimer, 2.0f);
    EXPECT_TRUE(forest->isExplored);
    // Buildings come 0.1 s later.
    EXPECT_EQ(g.At(0, 1)->tileType, TileType::Plain);
    // Fire and plague belong to the building, so they must wait for it. Set on the plain in the
    // first frame, they would be lost when the house replaces that tile.
    EXPECT_FALSE(g.At(2, 2)->isOnFire);
    g.Finish();

    const SingleTile* farm = g.At(0, 1);
    ASSERT_EQ(farm->tileType, TileType::Farm);
    const SingleTile* under = MapManager::TileOf(farm->originalTile);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->tileType, TileType::Plain);
    EXPECT_FLOAT_EQ(under->actionTimer, 4.5f);  // the underlying tile got the same time and exploration
    EXPECT_FLOAT_EQ(farm->actionTimer, 4.5f);
    EXPECT_TRUE(farm->isExplored);
    const SingleTile* house = g.At(2, 2);
    ASSERT_EQ(house->tileType, TileType::House);
    EXPECT_TRUE(house->isOnFire);
    EXPECT_TRUE(house->isPlagued);
    // Fire and plague on one tile count as two disasters. The counter goes up once for each, which
    // is why the two log lines below carry 1 and 2.
    EXPECT_EQ(g.mapManager->disasterCount, 2);
    EXPECT_TRUE(Log::Contains("New fire created, disaster count = 1"));
    EXPECT_TRUE(Log::Contains("New plague created, disaster count = 2"));
    // Nine cells less the farm, the forest and the house. The plains under the farm and the house
    // are covered and not counted.
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Plain), 9 - 3);
}

TEST(MapGenerationTest, LoadingClearsTheOldMapFirst) {
    GameBoard g(3);
    g.FillMap(TileType::Water);
    // A child that belongs to no cell. It shows that loading empties the whole container and not
    // just the tiles the grid knows.
    engine::Object* stray = g.engine.CreateObject("stray", g.container);
    (void)stray;
    SaveData save = UniformSave(3, TileType::Plain, TileType::Plain);
    ASSERT_TRUE(g.startUp->LoadMap(save));
    // No frame runs between the load and this check, so the old children must have left the
    // container before LoadMap returned.
    EXPECT_EQ(g.container->childCount(), 9);
    EXPECT_EQ(g.container->FindChild("stray"), nullptr);
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Water), 0);
}

// The record is checked before the old map is cleared. One missing cell in one matrix is enough to
// refuse it, and the caller learns this from the false result while all nine water tiles stay in
// place.
TEST(MapGenerationTest, LoadMapRefusesARecordThatDoesNotFitAndKeepsTheMap) {
    GameBoard g(3);
    g.FillMap(TileType::Water);
    SaveData bad = UniformSave(3, TileType::Plain, TileType::Plain);
    bad.timesMatrix.pop_back();
    EXPECT_FALSE(g.startUp->LoadMap(bad));
    EXPECT_TRUE(Log::Contains("Saved game not loaded: timesMatrix has 8 cells instead of 9"));
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Water), 9);
    EXPECT_EQ(g.container->childCount(), 9);
}

TEST(MapGenerationTest, ASecondLoadDropsTheFirstLoadsPendingSteps) {
    GameBoard g(3);
    g.startUp->enabled = false;  // no start step: the loads are called here
    // This load leaves nine farms waiting for the 0.1 s step. The second load has to cancel them,
    // or they would be built on its plains.
    ASSERT_TRUE(g.startUp->LoadMap(UniformSave(3, TileType::Plain, TileType::Farm)));
    ASSERT_TRUE(g.startUp->LoadMap(UniformSave(3, TileType::Plain, TileType::Plain)));
    g.Finish();
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Farm), 0);
    EXPECT_EQ(g.mapManager->GetNumberOfTiles(TileType::Plain), 9);
    // Each farm that slipped through would also leave a covered plain in the container, so a count
    // above nine would reveal it even if the farm count did not.
    EXPECT_EQ(g.container->childCount(), 9);
}

TEST(MapGenerationTest, LoadingRestoresWondersAndSacredGrounds) {
    GameBoard g(3);
    SaveData save = UniformSave(3, TileType::Plain, TileType::Plain);
    save.originalTilesMatrix[At(3, 1, 2)] = TileType::Plain;
    save.buildingsMatrix[At(3, 1, 2)] = TileType::Wonder;
    save.exploredMatrix[At(3, 1, 2)] = true;
    save.originalTilesMatrix[At(3, 2, 0)] = TileType::Sacred;
    save.buildingsMatrix[At(3, 2, 0)] = TileType::Sacred;
    g.transfer->savedGame = std::make_shared<SaveData>(save);
    int wonders = 0, questShown = 0;
    // Both callbacks must be set before Start and count through references to locals, which
    // therefore have to stay alive until Finish has run.
    g.startUp->wonderTileLoaded = [&] { ++wonders; };
    g.startUp->showMainQuest = [&] { ++questShown; };
    g.Start();
    g.Finish();
    EXPECT_EQ(questShown, 1);
    EXPECT_EQ(wonders, 1);
    const auto lines = g.Lines();
    // The lines follow cell order: the wonder at (1, 2) is index 5 and the sacred ground at (2, 0)
    // is index 6. Their exploration states differ, so a mix-up between the two cells would show.
    const std::vector<std::string> expected = {"Type - Wonder", "Explored - True", "Type - Sacred",
                                               "Explored - False"};
    // Both kinds of line are gathered into one list so that their interleaving is compared too,
    // not just their presence.
    std::vector<std::string> wonderLines;
    for (const std::string& l : lines)
        if (l.rfind("Type - ", 0) == 0 || l.rfind("Explored - ", 0) == 0) wonderLines.push_back(l);
    EXPECT_EQ(wonderLines, expected);
    // The wonder cell ends as the ground's first build option, explored.
    EXPECT_EQ(g.Cell(1, 2)->name, "Tile X: 1 Y: 2");
    // The wonder does not stay a Wonder tile: the cell is matched here by tileName, since the tile
    // now standing there is a build option of that ground.
    EXPECT_EQ(g.At(1, 2)->tileName, "tile.WonderBuilt");
    EXPECT_FALSE(g.At(2, 0)->isExplored);
}

TEST(MapGenerationTest, BadSavesAreRefusedAndTheGameStartsAsWithout) {
    struct Case {
        const char* name;
        void (*spoil)(SaveData&);
        const char* fault;
    };
    // Covers a wrong length in each of the six matrices and kinds that have no template. None is a
    // fault as a building but is allowed as the underlying kind, where it means nothing lies
    // beneath.
    const Case cases[] = {
        {"short buildings", [](SaveData& s) { s.buildingsMatrix.pop_back(); },
         "buildingsMatrix has 99 cells instead of 100"},
        {"long times", [](SaveData& s) { s.timesMatrix.push_back(0); },
         "timesMatrix has 101 cells instead of 100"},
        {"short fire", [](SaveData& s) { s.fireMatrix.resize(3); }, "fireMatrix has 3 cells instead of 100"},
        {"short plague", [](SaveData& s) { s.plagueMatrix.resize(50); }, "plagueMatrix has 50"},
        {"short explored", [](SaveData& s) { s.exploredMatrix.resize(10); }, "exploredMatrix has 10"},
        {"long originals", [](SaveData& s) { s.originalTilesMatrix.push_back(TileType::Plain); },
         "originalTilesMatrix has 101"},
        {"unknown building", [](SaveData& s) { s.buildingsMatrix[42] = static_cast<TileType>(80); },
         "buildingsMatrix[42] names kind 80, which has no tile template"},
        {"None building", [](SaveData& s) { s.buildingsMatrix[7] = TileType::None; },
         "buildingsMatrix[7] names kind 0"},
        {"unknown underlying", [](SaveData& s) { s.originalTilesMatrix[9] = static_cast<TileType>(-2); },
         "originalTilesMatrix[9] names kind -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData save = UniformSave(10, TileType::Plain, TileType::Plain);
        c.spoil(save);
        // The same damaged save is tried in both modes, because the fallback differs: a normal
        // game generates from the level, a challenge builds from its own record.
        for (bool challenge : {false, true}) {
            GameBoard g(10);
            EXPECT_NE(ValidateSaveData(save, 10, g.tiles->tileTemplateDictionary).find(c.fault),
                      std::string::npos);
            g.transfer->isChallenge = challenge;
            ChallengeMapData record = UniformChallenge(10, TileType::Meadow);
            // Index 0 is the cell (0, 0). The Camp makes the challenge record valid, and it also
            // gives the last check of the loop a kind that the generated map does not have there.
            record.originalTilesMatrix[0] = TileType::Camp;
            g.transfer->challengeData = std::make_shared<ChallengeMapData>(record);
            g.transfer->savedGame = std::make_shared<SaveData>(save);
            g.Start();
            EXPECT_TRUE(Log::Contains("Saved game refused: "));
            EXPECT_TRUE(Log::Contains(c.fault));
            EXPECT_TRUE(Log::Contains("Saved Game not found, generate map"));
            EXPECT_FALSE(Log::Contains("Saved Game found, map loaded"));
            // UniformSave carries a population of 17, so zero shows that the refusal came before
            // any of the save's counts were applied.
            EXPECT_EQ(g.stats->population, 0);  // the save's counts were not applied
            EXPECT_EQ(g.At(0, 0)->tileType, challenge ? TileType::Camp : TileType::Forest);
        }
    }
}

TEST(MapGenerationTest, ValidRecordsHaveNoFault) {
    Board b(10);
    // An empty string means no fault. None under every farm is valid in a save, while the same
    // kind as challenge terrain is refused.
    EXPECT_EQ(ValidateSaveData(UniformSave(10, TileType::None, TileType::Farm), 10,
                               b.tiles->tileTemplateDictionary),
              "");
    ChallengeMapData record = UniformChallenge(10, TileType::Plain);
    record.originalTilesMatrix[99] = TileType::Camp;
    EXPECT_EQ(ValidateChallengeData(record, 10, b.tiles->tileTemplateDictionary), "");
    // The record has 100 cells and a side of 0 calls for none, so the validator must report a
    // fault and not accept the map as trivially complete.
    EXPECT_NE(
        ValidateSaveData(UniformSave(10, TileType::None, TileType::Farm), 0, b.tiles->tileTemplateDictionary),
        "");
}

// --- the two records ---

TEST(MapGenerationTest, SaveDataWritesItsNineteenKeysInOrder) {
    // Side 2 gives four entries per matrix, short enough to spell out. Kinds are written as their
    // numbers, so None appears as 0 and Farm as 9; renumbering the enum would change the text and
    // the meaning of stored saves.
    SaveData s = UniformSave(2, TileType::None, TileType::Farm);
    s.levelID = 3;
    // One half has an exact binary form, so the expected text does not depend on how the writer
    // rounds.
    s.seconds = 0.5f;
    s.exploredMatrix[1] = true;
    s.date = "1/2/2026 10:00:00";
    s.campaignName = "memphis.name";
    const std::string text = engine::ToJson(s);
    EXPECT_EQ(
        text,
        "{\"levelID\":3,\"timeCyclesCount\":40,\"years\":1200,\"months\":3,\"seconds\":0.5,\"popCount\":17,"
        "\"foodCount\":23,\"woodCount\":0,\"stoneCount\":0,\"goldCount\":0,\"faithCount\":0,"
        "\"originalTilesMatrix\":[0,0,0,0],\"buildingsMatrix\":[9,9,9,9],"
        "\"exploredMatrix\":[false,true,false,false],\"fireMatrix\":[false,false,false,false],"
        "\"plagueMatrix\":[false,false,false,false],\"timesMatrix\":[0,0,0,0],"
        "\"date\":\"1/2/2026 10:00:00\",\"campaignName\":\"memphis.name\"}");
    auto back = engine::FromJson<SaveData>(text);
    // Fatal, because the next line dereferences the parsed value, which is there only when reading
    // succeeded. The parser's error is printed with the failure.
    ASSERT_TRUE(back) << back.error;
    // Writing the parsed record again and comparing texts covers every written field without
    // needing an equality operator on the type.
    EXPECT_EQ(engine::ToJson(*back.value), text);
}

TEST(MapGenerationTest, ChallengeMapDataWritesItsKeysInOrder) {
    // A single cell is enough here, as the test is about key names and their order. Fields that
    // are not set must still be written, with zero or false.
    ChallengeMapData c = UniformChallenge(1, TileType::Camp);
    c.exploredMatrix[0] = true;
    c.fire = true;
    c.initialFireCount = 3;
    const std::string text = engine::ToJson(c);
    EXPECT_EQ(
        text,
        "{\"startYear\":1800,\"popCount\":0,\"foodCount\":0,\"woodCount\":0,\"stoneCount\":0,\"goldCount\":0,"
        "\"faithCount\":0,\"popGoal\":0,\"foodGoal\":0,\"woodGoal\":0,\"stoneGoal\":0,\"goldGoal\":0,"
        "\"faithGoal\":0,\"initialFireCount\":3,\"initialFloodCount\":0,\"initialPlagueCount\":0,"
        "\"fire\":true,\"plague\":false,\"flood\":false,\"originalTilesMatrix\":[14],"
        "\"exploredMatrix\":[true]}");
    auto back = engine::FromJson<ChallengeMapData>(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(engine::ToJson(*back.value), text);
}
