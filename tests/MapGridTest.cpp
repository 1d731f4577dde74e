// The map grid: neighbourhood orders and edges, explorability, required neighbours, counts, the random
// cell and the disaster candidates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::CellsOf;
using Cells = std::vector<GridCell>;

namespace {

class MapGrid10 : public ::testing::Test {
  protected:
    Board board{10};
    MapManager& map = *board.mapManager;
    void SetUp() override { board.FillMap(TileType::Plain); }
};

struct NeighbourCase {
    const char* name;
    GridCell centre;
    Cells adjacent;  // GetAdjacentTiles
    Cells around;    // GetTilesAround
    Cells radius2;   // GetTilesInRadius2
};

const NeighbourCase kNeighbourCases[] = {
    {"corner00",
     {0, 0},
     {{1, 0}, {0, 1}},
     {{1, 0}, {0, 1}, {1, 1}},
     {{1, 0}, {0, 1}, {1, 1}, {0, 2}, {2, 0}}},
    {"edge95",
     {9, 5},
     {{8, 5}, {9, 6}, {9, 4}},
     {{8, 5}, {9, 6}, {9, 4}, {8, 6}, {8, 4}},
     {{8, 5}, {9, 6}, {9, 4}, {8, 6}, {8, 4}, {9, 7}, {7, 5}, {9, 3}}},
    {"inner55",
     {5, 5},
     {{6, 5}, {4, 5}, {5, 6}, {5, 4}},
     {{6, 5}, {4, 5}, {5, 6}, {5, 4}, {4, 6}, {4, 4}, {6, 6}, {6, 4}},
     {{6, 5}, {4, 5}, {5, 6}, {5, 4}, {4, 6}, {4, 4}, {6, 6}, {6, 4}, {5, 7}, {7, 5}, {3, 5}, {5, 3}}},
    {"corner99",
     {9, 9},
     {{8, 9}, {9, 8}},
     {{8, 9}, {9, 8}, {8, 8}},
     {{8, 9}, {9, 8}, {8, 8}, {7, 9}, {9, 7}}},
    {"nearEdge11",
     {1, 1},
     {{2, 1}, {0, 1}, {1, 2}, {1, 0}},
     {{2, 1}, {0, 1}, {1, 2}, {1, 0}, {0, 2}, {0, 0}, {2, 2}, {2, 0}},
     {{2, 1}, {0, 1}, {1, 2}, {1, 0}, {0, 2}, {0, 0}, {2, 2}, {2, 0}, {1, 3}, {3, 1}}},
};

Cells Without(const Cells& cells, const Board& board) {
    Cells out;
    for (GridCell c : cells)
        if (board.At(c.x, c.y)->isExplored) out.push_back(c);
    return out;
}

}  // namespace

TEST_F(MapGrid10, NeighbourhoodOrdersIncludingUnexplored) {
    for (const NeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        engine::Object* centre = board.Cell(c.centre.x, c.centre.y);
        EXPECT_EQ(CellsOf(map.GetAdjacentTiles(centre, true)), c.adjacent);
        EXPECT_EQ(map.GetAdjacentCoordinates(centre), c.adjacent);
        EXPECT_EQ(CellsOf(map.GetTilesAround(centre, true)), c.around);
        EXPECT_EQ(CellsOf(map.GetTilesInRadius2(centre, true)), c.radius2);
    }
}

TEST_F(MapGrid10, ExploredFilterKeepsTheOrders) {
    // A checkerboard of explored cells; the centre's own state does not matter.
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if ((x + y) % 2 == 0 || x == 6) board.Explore(x, y);
    for (const NeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        engine::Object* centre = board.Cell(c.centre.x, c.centre.y);
        EXPECT_EQ(CellsOf(map.GetAdjacentTiles(centre, false)), Without(c.adjacent, board));
        EXPECT_EQ(CellsOf(map.GetTilesAround(centre, false)), Without(c.around, board));
        EXPECT_EQ(CellsOf(map.GetTilesInRadius2(centre, false)), Without(c.radius2, board));
        // Coordinates are never filtered.
        EXPECT_EQ(map.GetAdjacentCoordinates(centre), c.adjacent);
    }
}

TEST_F(MapGrid10, QueriesReturnFreshListsAndNeverTheCentre) {
    engine::Object* centre = board.Cell(5, 5);
    auto first = map.GetTilesInRadius2(centre, true);
    first.clear();
    auto second = map.GetTilesInRadius2(centre, true);
    EXPECT_EQ(second.size(), 12u);
    for (engine::Object* o : second)
        EXPECT_NE(o, centre);
}

TEST_F(MapGrid10, CanBeExplored) {
    EXPECT_FALSE(map.CanBeExplored(0, 0));  // unexplored corner, unexplored neighbours
    board.Explore(0, 0);
    EXPECT_TRUE(map.CanBeExplored(0, 0));  // on the edge the clamp lands on the tile itself
    EXPECT_TRUE(map.CanBeExplored(1, 0));
    EXPECT_TRUE(map.CanBeExplored(0, 1));
    EXPECT_FALSE(map.CanBeExplored(1, 1));  // a diagonal does not count
    EXPECT_FALSE(map.CanBeExplored(5, 5));
    board.Explore(5, 4);
    EXPECT_TRUE(map.CanBeExplored(5, 5));
    EXPECT_FALSE(map.CanBeExplored(5, 4));  // explored itself, but an inner tile is not its own neighbour
    EXPECT_FALSE(map.CanBeExplored(-1, 0));
    EXPECT_FALSE(map.CanBeExplored(10, 3));
}

TEST(MapGridTest, ValidateTypeOfAdjustedTiles) {
    Board board(10);
    board.FillMap([](int32_t x, int32_t y) {
        return (x == 4 && y == 5) || (x == 0 && y == 9) ? TileType::Water : TileType::Plain;
    });
    MapManager& map = *board.mapManager;
    EXPECT_FALSE(map.ValidateTypeOfAdjustedTiles(5, 5, TileType::Water));  // neighbour not explored
    board.Explore(4, 5);
    EXPECT_TRUE(map.ValidateTypeOfAdjustedTiles(5, 5, TileType::Water));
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
    engine::Random reference(99);
    for (int i = 0; i < 20; ++i) {
        const int32_t x = reference.Range(0, 10);
        const int32_t y = reference.Range(0, 10);
        EXPECT_EQ(board.mapManager->GetRandomTile(), board.Cell(x, y)) << i;
    }
}

TEST(MapGridTest, InitialDisasterCandidatesFollowScanOrder) {
    Board board(10);
    board.content.Get(TileType::Water).tile.isDam = false;
    TileTemplate dam = *board.content[TileType::Water];
    dam.tile.isDam = true;
    board.FillMap([](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? TileType::Water : TileType::Farm; });
    board.mapManager->SwapTile(3, 0, &dam, false, false);
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if (y != 6) board.Explore(x, y);
    MapManager& map = *board.mapManager;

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
    EXPECT_EQ(map.TileAt(-1, 0), nullptr);
    EXPECT_EQ(map.TileAt(0, 4), nullptr);
}
