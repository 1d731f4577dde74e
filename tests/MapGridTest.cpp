// The map grid: required neighbours, counts, the random cell, the disaster candidates, the small map's
// layout and fresh grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::CellsOf;
using Cells = std::vector<GridCell>;

// Each test builds its own Board, gives its cells tile types through FillMap, and then puts
// questions to the board's MapManager. Where the answer depends on exploration, Board::Explore
// runs after the fill and before the question. Expected results are worked out in the test itself
// from coordinates, or from a second random generator, and tiles are compared either as objects or
// as cell lists, so the order of a list counts as well as its contents.
TEST(MapGridTest, ValidateTypeOfAdjustedTiles) {
    Board board(10);
    board.FillMap([](int32_t x, int32_t y) {
        return (x == 4 && y == 5) || (x == 0 && y == 9) ? TileType::Water : TileType::Plain;
    });
    MapManager& map = *board.mapManager;
    EXPECT_FALSE(map.ValidateTypeOfAdjustedTiles(5, 5, TileType::Water));  // neighbour not explored
    board.Explore(4, 5);
    EXPECT_TRUE(map.ValidateTypeOfAdjustedTiles(5, 5, TileType::Water));
    // The asked cell is itself unexplored here; it is enough that its neighbour (4, 5) is explored
    // water.
    EXPECT_TRUE(map.ValidateTypeOfAdjustedTiles(3, 5, TileType::Water));
    EXPECT_FALSE(map.ValidateTypeOfAdjustedTiles(5, 5, TileType::Forest));
    EXPECT_FALSE(map.ValidateTypeOfAdjustedTiles(4, 5, TileType::Water));  // not its own neighbour inside
    // On the edge the tile itself stands in for the missing neighbour.
    board.Explore(0, 9);
    EXPECT_TRUE(map.ValidateTypeOfAdjustedTiles(0, 9, TileType::Water));
}

TEST(MapGridTest, CountsByTileIdNotByType) {
    Board board(10);
    // A template stored as Villa that the rules see as a House.
    board.content.Get(TileType::Villa).tile.tileType = TileType::House;
    // The column test comes first, so x == 2 yields 10 Villas and the row y == 3 loses the cell
    // (2, 3) and keeps 9 Houses. That leaves 100 - 19 = 81 Plains. Counting by the rule type would
    // give 19 Houses and no Villa.
    board.FillMap([](int32_t x, int32_t y) {
        if (x == 2) return TileType::Villa;
        if (y == 3) return TileType::House;
        return TileType::Plain;
    });
    MapManager& map = *board.mapManager;
    EXPECT_EQ(map.GetNumberOfTiles(TileType::Villa), 10);
    EXPECT_EQ(map.GetNumberOfTiles(TileType::House), 9);
    EXPECT_EQ(map.GetNumberOfTiles(TileType::Plain), 81);
    EXPECT_EQ(map.GetNumberOfTiles(TileType::Wonder), 0);
}

TEST(MapGridTest, RandomTileDrawsXThenY) {
    Board board(10, 99);
    board.FillMap(TileType::Plain);
    // A second generator with the board's seed predicts the draws. It matches only while building
    // and filling the board draw nothing from the board's own generator.
    engine::Random reference(99);
    for (int i = 0; i < 20; ++i) {
        // The two draws stand in separate statements because C++ does not fix the order in which
        // function arguments are evaluated.
        const int32_t x = reference.Range(0, 10);
        const int32_t y = reference.Range(0, 10);
        EXPECT_EQ(board.mapManager->GetRandomTile(), board.Cell(x, y)) << i;
    }
}

TEST(MapGridTest, InitialDisasterCandidatesFollowScanOrder) {
    Board board(10);
    board.content.Get(TileType::Water).tile.isDam = false;
    // This is a copy, so marking it as a dam leaves the board's own Water template a plain one.
    TileTemplate dam = *board.content[TileType::Water];
    dam.tile.isDam = true;
    board.FillMap([](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? TileType::Water : TileType::Farm; });
    // (3, 0) would be flood water by the pattern, since 3 + 0 divides by 3; as a dam it has to
    // drop out of the candidates.
    board.mapManager->SwapTile(3, 0, &dam, false, false);
    // Row 6 stays unexplored, which removes its water cells, such as (0, 6) and (3, 6), from the
    // candidates.
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if (y != 6) board.Explore(x, y);
    MapManager& map = *board.mapManager;

    // The list runs through x outside and y inside: (0, 0), (0, 3), (0, 9), then (1, 2) and so on.
    Cells expected;
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if ((x + y) % 3 == 0 && y != 6 && !(x == 3 && y == 0)) expected.push_back({x, y});
    EXPECT_EQ(CellsOf(map.GetAvailableInitialDisasterTiles(Disaster::Flood)), expected);
    EXPECT_TRUE(map.GetAvailableInitialDisasterTiles(Disaster::None).empty());
}

TEST(MapGridTest, SmallMapLayoutNamesAndChildOrder) {
    Board board(3);
    board.FillMap(TileType::Forest);
    ASSERT_EQ(board.container->childCount(), 9);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y) {
            // Children lie column by column: cell (1, 2) is child 1 * 3 + 2 = 5.
            engine::Object* o = board.container->GetChild(x * 3 + y);
            EXPECT_EQ(o, board.Cell(x, y));
            EXPECT_EQ(o->name, "Tile X: " + std::to_string(x) + " Y: " + std::to_string(y));
            EXPECT_EQ(board.At(x, y)->corX, x);
            EXPECT_EQ(board.At(x, y)->corY, y);
        }
    // Every query on the middle of a 3 x 3 map reaches the whole ring and nothing further.
    EXPECT_EQ(board.mapManager->GetTilesInRadius2(board.Cell(1, 1), true).size(), 8u);
    EXPECT_EQ(board.mapManager->GetTilesAround(board.Cell(0, 2), true).size(), 3u);
}

TEST(MapGridTest, GridsAreCreatedSquareAndZeroed) {
    Board board(4);
    board.mapManager->CreateGrids();
    const MapManager& map = *board.mapManager;
    EXPECT_EQ(map.map.width(), 4);
    EXPECT_EQ(map.map.height(), 4);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y) {
            EXPECT_EQ(map.map(x, y), nullptr);
            EXPECT_EQ(map.protectionMap(x, y), 0);
            EXPECT_EQ(map.apothecaryEffectMap(x, y), 0);
        }
    // One coordinate just below 0 and one equal to the size 4: outside the grid the lookup answers
    // null.
    EXPECT_EQ(map.TileAt(-1, 0), nullptr);
    EXPECT_EQ(map.TileAt(0, 4), nullptr);
}
