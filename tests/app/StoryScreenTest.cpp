// The story drawn through the real SDL backend (offscreen driver): the loading screen over the level
// first, then the scribe's bubble with her line, her portrait and her name, over the dimmed map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/sdl/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "support/GameSceneFixture.h"

namespace fs = std::filesystem;

namespace {

class StoryScreenTest : public ::testing::Test {
  protected:
    kemet::fixtures::GameSceneFixture f{2027, /*stories=*/true};
    std::unique_ptr<engine::SdlPlatform> platform;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(f.sprites.LoadFolder(kemet::fixtures::kContentDir / "art"));
        engine::PlatformOptions po;
        po.windowWidth = 540;
        po.windowHeight = 960;
        po.hidden = true;
        po.vsync = false;
        std::string error;
        platform = engine::SdlPlatform::Create(po, &error);
        ASSERT_NE(platform, nullptr) << error;
    }

    struct Box {
        size_t colours = 0;
        double light = 0, red = 0, blue = 0;  // means, 0..255
    };
    // What a box of the current frame looks like.
    Box Look(int x0, int y0, int x1, int y1) {
        const fs::path png =
            fs::temp_directory_path() / ("kemet-story-shot-" + std::to_string(::getpid()) + ".png");
        engine::UiRenderer ui;
        engine::SdlRenderer& r = platform->renderer();
        r.BeginFrame(engine::Color::Black());
        ui.Draw(f.e, r, &f.sprites);
        std::string error;
        EXPECT_TRUE(platform->SaveScreenshot(png.string(), &error)) << error;
        r.EndFrame();
        int w = 0, h = 0;
        std::vector<uint32_t> px;
        EXPECT_TRUE(engine::ReadPng(png.string(), &w, &h, &px, &error)) << error;
        fs::remove(png);
        std::set<uint32_t> colours;
        Box b;
        int all = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) {
                const uint32_t p = px[static_cast<size_t>(y) * w + x];
                const double red = (p >> 24) & 0xff, green = (p >> 16) & 0xff, blue = (p >> 8) & 0xff;
                colours.insert(p);
                b.light += (red * 3 + green * 6 + blue) / 10;
                b.red += red;
                b.blue += blue;
                ++all;
            }
        b.colours = colours.size();
        if (all) b.light /= all, b.red /= all, b.blue /= all;
        return b;
    }
};

TEST_F(StoryScreenTest, TheLoadingScreenThenTheScribeWithHerLine) {
    ASSERT_TRUE(f.Start(0));
    // The loading screen's blue plate low on the screen, where the level has its sand-coloured floor.
    const Box strip = Look(140, 790, 400, 830);
    EXPECT_GT(strip.blue, strip.red + 40) << "the loading screen covers the level";

    f.e.Advance(3);
    // The bubble: light paper with dark letters on it.
    const Box bubble = Look(30, 495, 510, 640);
    EXPECT_GT(bubble.light, 180);
    EXPECT_GT(bubble.colours, 10u) << "the line's letters are drawn";
    // The portrait at the bottom left: skin, wig, collar.
    EXPECT_GT(Look(40, 770, 180, 950).colours, 8u);
    // The map above is dimmed, not hidden: still its many colours, darker than the paper.
    const Box map = Look(40, 210, 500, 470);
    EXPECT_GT(map.colours, 10u);
    EXPECT_LT(map.light, bubble.light - 60);
}

}  // namespace
