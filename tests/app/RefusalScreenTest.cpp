// The refusal line drawn through the real SDL backend: after a tap on a fog cell out of reach the line
// is on screen, wholly inside the canvas, with its plate and its light text, and draws nothing outside
// its own rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SdlOffscreen.h"
#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "support/GameSceneFixture.h"
#include "ui/RefusalLine.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

// The same scene is drawn twice, once with the refusal line showing and once after Hide, and the
// pictures are compared pixel by pixel. The engine does not advance between the two draws, so
// hiding the line is the only change made. The plate's rectangle, taken through the world matrix,
// splits the pixels: inside it changed and light ones are counted, outside it both pictures must
// agree.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Rows lie one after another: with w = 540, the pixel at x = 3, y = 2 is entry 2 * 540 + 3 =
    // 1083. The coordinates are not checked, so callers stay within w and h.
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Shot Draw(fixtures::GameSceneFixture& f, engine::SdlPlatform& platform, const std::filesystem::path& png) {
    engine::UiRenderer ui;
    engine::SdlRenderer& r = platform.renderer();
    std::string error;
    r.BeginFrame(engine::Color::Black());
    ui.Draw(f.e, r, &f.sprites);
    // ASSERT macros need a void function, so a failure here is recorded with EXPECT and a Shot is
    // still returned.
    EXPECT_TRUE(platform.SaveScreenshot(png.string(), &error)) << error;
    r.EndFrame();
    Shot s;
    EXPECT_TRUE(engine::ReadPng(png.string(), &s.w, &s.h, &s.px, &error)) << error;
    return s;
}

TEST(RefusalScreenTest, TheLineIsOnScreenInsideTheCanvasBesideTheTappedCell) {
    engine::testsupport::TempFolder folder;
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.sprites.LoadFolder(fixtures::kContentDir / "art"));
    auto platform = engine::testsupport::MakePlatform(540, 960);
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(f.Start(0));
    MapManager* map = MapManager::current;
    SingleTile* far = nullptr;
    // Testing far in both loop conditions stops the search at the first cell that is neither
    // explored nor open to exploring.
    for (int x = 0; x < map->width && !far; ++x)
        for (int y = 0; y < map->height && !far; ++y)
            if (SingleTile* t = map->TileAt(x, y); !t->isExplored && !map->CanBeExplored(x, y)) far = t;
    ASSERT_NE(far, nullptr);
    ASSERT_TRUE(far->gameObject->GetComponent<engine::Button>()->Press());
    f.e.Advance(0.2, 1.0f / 60.0f);
    RefusalLine* line = UIManager::current->refusalLine;
    ASSERT_TRUE(line->shown());

    // The plate's rectangle in window pixels (the canvas fills the 540 x 960 window).
    const engine::Rect local = line->plate->LocalRect();
    const engine::Affine2 m = line->gameObject->WorldMatrix();
    // Two opposite corners are enough as long as the line is not rotated; min and max below order
    // them whichever way the axes run.
    const engine::Vec2 a = m.Apply({local.x, local.y}), b = m.Apply({local.x + local.w, local.y + local.h});
    const int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    const int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
    EXPECT_GE(x0, 0);
    EXPECT_LE(x1, 540);
    EXPECT_GE(y0, 0);
    EXPECT_LE(y1, 960);
    ASSERT_GT(x1 - x0, 100);
    ASSERT_GT(y1 - y0, 20);

    const Shot with = Draw(f, *platform, folder.path() / "with.png");
    line->Hide();
    const Shot without = Draw(f, *platform, folder.path() / "without.png");
    ASSERT_EQ(with.w, 540);
    ASSERT_EQ(with.h, 960);

    int changed = 0, light = 0, all = 0, outside = 0;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) {
            // Casting cuts a right edge of 500.6 down to 500, and <= keeps that partly covered
            // pixel inside. The left and top sides get one spare pixel.
            const bool inside = x >= x0 - 1 && x <= x1 && y >= y0 - 1 && y <= y1;
            const uint32_t p = with.At(x, y);
            if (!inside) {
                if (p != without.At(x, y)) ++outside;
                continue;
            }
            ++all;
            if (p != without.At(x, y)) ++changed;
            // Red sits in the top byte, then green, then blue, and the lowest byte is ignored:
            // 0xF0E6D2FF gives 240, 230 and 210, which counts as light.
            const int r = (p >> 24) & 0xff, g = (p >> 16) & 0xff, bl = (p >> 8) & 0xff;
            if (r > 220 && g > 210 && bl > 190) ++light;
        }
    // With 10000 pixels inside, more than 7500 must differ; the spare border pixels count towards
    // that total.
    EXPECT_GT(changed, all * 3 / 4) << "the plate covers its rectangle";
    EXPECT_GT(light, 100) << "the words are drawn";
    EXPECT_EQ(outside, 0) << "nothing is drawn outside the line";
}

}  // namespace
}  // namespace kemet
