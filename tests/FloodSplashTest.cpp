// The splash a new flood plays stays on its tile: the map's grid lays out cells only, so a flood
// neither moves the map nor puts a picture under it.
#include <gtest/gtest.h>

#include <vector>

#include "board/kinds/FloodedTile.h"
#include "engine/core/Engine.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "model/TileType.h"
#include "support/BoardFixture.h"

namespace kemet {
namespace {

TEST(FloodSplashTest, ASplashPlaysOnTheFloodedTileAndTheMapStaysPut) {
    test::Board board(3);
    engine::Template splash{"FloodReveal", [](engine::Object& o) { o.AddComponent<engine::Image>(); }};
    board.content.Get(TileType::Flood).component = TileTemplate::Of<FloodedTile>([&splash](FloodedTile& f) {
        f.floodTimeMax = 30;
        f.revealEffectTemplate = &splash;
    });
    auto* grid = board.container->AddComponent<engine::GridLayout>();
    grid->columns = 3;
    // Water in the middle column's top cell; houses elsewhere, explored so the water may overflow.
    board.FillMap([](int32_t x, int32_t y) { return x == 0 && y == 1 ? TileType::Water : TileType::House; });
    grid->Layout();
    std::vector<engine::Vec3> before;
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
            before.push_back(board.Cell(x, y)->transform.localPosition);

    board.At(0, 1)->CreateFlood(1, 0);
    grid->Layout();
    int32_t floods = 0;
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y) {
            engine::Object* cell = board.Cell(x, y);
            EXPECT_FLOAT_EQ(cell->transform.localPosition.x, before[static_cast<size_t>(x * 3 + y)].x);
            EXPECT_FLOAT_EQ(cell->transform.localPosition.y, before[static_cast<size_t>(x * 3 + y)].y);
            if (!cell->GetComponent<FloodedTile>()) continue;
            ++floods;
            // The splash sits on the flood, at its centre.
            engine::Object* shown = cell->FindChild("FloodReveal");
            ASSERT_NE(shown, nullptr);
            EXPECT_FLOAT_EQ(shown->transform.localPosition.x, 0);
            EXPECT_FLOAT_EQ(shown->transform.localPosition.y, 0);
        }
    EXPECT_EQ(floods, 1);
    for (const engine::Object* child : board.container->children())
        EXPECT_NE(child->name, "FloodReveal") << "the splash lies in the grid beside the cells";
}

}  // namespace
}  // namespace kemet
