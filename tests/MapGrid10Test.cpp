// The neighbourhoods of a ten-by-ten map of plains: their orders and edges with and without the
// unexplored cells, fresh lists that never hold the centre, and which cells can be explored.
#include <gtest/gtest.h>

#include <vector>

#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::CellsOf;
using Cells = std::vector<GridCell>;

namespace {

class MapGrid10Test : public ::testing::Test {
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

TEST_F(MapGrid10Test, NeighbourhoodOrdersIncludingUnexplored) {
    for (const NeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        engine::Object* centre = board.Cell(c.centre.x, c.centre.y);
        EXPECT_EQ(CellsOf(map.GetAdjacentTiles(centre, true)), c.adjacent);
        EXPECT_EQ(map.GetAdjacentCoordinates(centre), c.adjacent);
        EXPECT_EQ(CellsOf(map.GetTilesAround(centre, true)), c.around);
        EXPECT_EQ(CellsOf(map.GetTilesInRadius2(centre, true)), c.radius2);
    }
}

TEST_F(MapGrid10Test, ExploredFilterKeepsTheOrders) {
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

TEST_F(MapGrid10Test, QueriesReturnFreshListsAndNeverTheCentre) {
    engine::Object* centre = board.Cell(5, 5);
    auto first = map.GetTilesInRadius2(centre, true);
    first.clear();
    auto second = map.GetTilesInRadius2(centre, true);
    EXPECT_EQ(second.size(), 12u);
    for (engine::Object* o : second)
        EXPECT_NE(o, centre);
}

TEST_F(MapGrid10Test, CanBeExplored) {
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
