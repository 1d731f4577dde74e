// The descriptions generated for the shipped tile templates (shown in the buildings list and the
// tile's "i" panel) never name an empty product: a tile that makes nothing says what it is for.
#include <gtest/gtest.h>

#include <string>

#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "model/TileType.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

TEST(TileDescriptionTest, NoShippedTileNamesAnEmptyProduct) {
    const test::Shipped& shipped = test::Shipped::Get();
    ASSERT_TRUE(shipped.tiles) << shipped.tiles.error;
    for (int id = 1; id <= kLastTileKind; ++id) {
        const TileTemplate* t = shipped.tiles.catalogue->Get(static_cast<TileType>(id));
        if (!t) continue;
        SCOPED_TRACE(std::string(TileTypeName(static_cast<TileType>(id))));
        const std::string text = SingleTile::SetDescription(t->tile, &shipped.localization);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ') << text;
        const std::string produces = shipped.localization.Get("game.produce");
        if (text.rfind(produces, 0) == 0) {
            EXPECT_NE(text.find("<sprite"), std::string::npos) << text;
        }
    }
}

TEST(TileDescriptionTest, WheatFieldSaysWhatItGivesAFarm) {
    const test::Shipped& shipped = test::Shipped::Get();
    ASSERT_TRUE(shipped.tiles) << shipped.tiles.error;
    const TileTemplate* wheat = shipped.tiles.catalogue->Get(TileType::Wheat);
    ASSERT_NE(wheat, nullptr);
    const std::string text = SingleTile::SetDescription(wheat->tile, &shipped.localization);
    EXPECT_NE(text.find("farm"), std::string::npos) << text;
    EXPECT_NE(text.find("food"), std::string::npos) << text;
}

}  // namespace
}  // namespace kemet
