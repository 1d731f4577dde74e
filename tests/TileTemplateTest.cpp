// Tile templates: their data read without making a tile, and the tile object they instantiate.
#include <gtest/gtest.h>

#include <cstddef>

#include "board/TileManager.h"
#include "board/kinds/FloodedTile.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;

// Reads tile data straight from templates, then instantiates templates and inspects the objects
// that come out. A template's tile record serves both uses: it can be queried on its own, and its
// values turn up on the component of the new object.
TEST(TileTemplateTest, DataIsReadableWithoutCreatingATile) {
    Board board(3);
    // Counted after the board is built, so only an object made by the reads below could change the
    // number.
    const size_t before = board.engine.ObjectCount();
    const TileTemplate* wonder = board.tiles->tileTemplateDictionary.at(TileType::Wonder);
    ASSERT_EQ(wonder->tile.allowedBuildings.size(), 1u);
    EXPECT_EQ(wonder->tile.allowedBuildings[0].buildingTile->tile.tileID, 40);
    EXPECT_TRUE(wonder->tile.allowedBuildings[0].buildingTile->tile.isBuild);
    EXPECT_EQ(board.engine.ObjectCount(), before);
}

TEST(TileTemplateTest, InstantiateCopiesTheRecordAndAddsTheTemplatesClass) {
    Board board(3);
    engine::Object* o = board.content[TileType::Flood]->Instantiate(board.engine, board.container);
    ASSERT_EQ(o->parent(), board.container);
    EXPECT_EQ(o->name, "Flood");
    auto* flood = o->GetComponent<FloodedTile>();
    ASSERT_NE(flood, nullptr);
    EXPECT_EQ(flood->tileID, 13);
    EXPECT_EQ(flood->tileType, TileType::Flood);
    EXPECT_FLOAT_EQ(flood->floodTimeMax, 30);
    EXPECT_TRUE(flood->awoken());

    engine::Object* plain = board.content[TileType::Plain]->Instantiate(board.engine, nullptr);
    auto* tile = plain->GetComponent<SingleTile>();
    ASSERT_NE(tile, nullptr);
    // The cast fails for a tile of the base class, so the component's class follows the template.
    EXPECT_EQ(dynamic_cast<FloodedTile*>(tile), nullptr);
    EXPECT_EQ(tile->tileName, "tile.Plain");
}

TEST(TileTemplateTest, ObjectBuildAddsToTheTileObject) {
    Board board(3);
    // A copy of the template, so the build hook does not reach the board's own content.
    TileTemplate t = *board.content[TileType::Plain];
    t.object.build = [](engine::Object& o) { o.engine().CreateObject("marker", &o); };
    engine::Object* o = t.Instantiate(board.engine, nullptr);
    EXPECT_NE(o->FindChild("marker"), nullptr);
    EXPECT_NE(o->GetComponent<SingleTile>(), nullptr);
}
