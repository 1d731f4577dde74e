// The game scene drawn through the real SDL backend (offscreen driver): counters and map on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/sdl/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "support/GameSceneFixture.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Distinct colours and the share of dark pixels in a box.
    std::pair<size_t, double> Look(int x0, int y0, int x1, int y1) const {
        std::set<uint32_t> colours;
        int dark = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = px[static_cast<size_t>(y) * w + x];
                colours.insert(p);
                int r = (p >> 24) & 0xff, g = (p >> 16) & 0xff, b = (p >> 8) & 0xff;
                if ((r * 3 + g * 6 + b) / 10 < 80) ++dark;
                ++all;
            }
        return {colours.size(), all ? static_cast<double>(dark) / all : 0};
    }
};

}  // namespace

TEST(GameScreenTest, CountersAndTheFoggedMapAreDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    kemet::fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.sprites.LoadFolder(kemet::fixtures::kContentDir / "art"));
    engine::PlatformOptions po;
    po.windowWidth = 540;
    po.windowHeight = 960;
    po.hidden = true;
    po.vsync = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(po, &error);
    ASSERT_NE(platform, nullptr) << error;
    ASSERT_TRUE(f.Start(0));
    f.e.Advance(0.5);

    fs::path png = fs::temp_directory_path() / ("kemet-game-shot-" + std::to_string(::getpid()) + ".png");
    engine::UiRenderer ui;
    engine::SdlRenderer& r = platform->renderer();
    r.BeginFrame(engine::Color::Black());
    ui.Draw(f.e, r, &f.sprites);
    ASSERT_TRUE(platform->SaveScreenshot(png.string(), &error)) << error;
    r.EndFrame();
    Picture pic;
    ASSERT_TRUE(engine::ReadPng(png.string(), &pic.w, &pic.h, &pic.px, &error)) << error;
    fs::remove(png);
    ASSERT_EQ(pic.w, 540);

    // Each of the six counters: a framed box with an icon and a number.
    for (int i = 0; i < 6; ++i) {
        int x0 = 8 + i * 76;
        auto [colours, dark] = pic.Look(x0, 14, x0 + 64, 62);
        EXPECT_GT(colours, 8u) << "counter " << i;
        EXPECT_GT(dark, 0.05) << "counter " << i;
    }
    // The map: fog everywhere but the explored cross around the camp, so many colours and no flat area.
    auto [mapColours, mapDark] = pic.Look(40, 210, 500, 670);
    EXPECT_GT(mapColours, 20u);
    EXPECT_LT(mapDark, 0.5);
    // The camp at the centre of the cross is drawn from its own art, not fog.
    auto [campColours, campDark] = pic.Look(222, 392, 268, 438);
    EXPECT_GT(campColours, 6u);
    EXPECT_GT(campDark, 0.02);
}
