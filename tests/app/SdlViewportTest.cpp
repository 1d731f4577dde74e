// Fitting the canvas into the SDL window: integer scales when they fill enough, degenerate windows,
// whole-pixel rects, the default window size against the desktop, and a fixed size fitted to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace {

TEST(SdlViewportTest, FitsTheCanvasWithIntegerScaleWhenItFillsEnough) {
    struct Case {
        const char* what;
        int windowW, windowH, pixelW, pixelH;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {"exact", 540, 960, 540, 960, 1, 0, 0},
        {"double", 1080, 1920, 1080, 1920, 2, 0, 0},
        {"high-DPI window", 540, 960, 1080, 1920, 2, 0, 0},
        {"wide: fractional, bars left and right", 1920, 1080, 1920, 1080, 1.125f, 656, 0},
        {"nearly square: whole scale kept", 1000, 1000, 1000, 1000, 1, 230, 20},
        {"tall: bars above and below", 540, 1500, 540, 1500, 1, 0, 270},
        {"a little larger than double", 1200, 2000, 1200, 2000, 2, 60, 40},
        {"between one and two: fractional", 972, 1728, 972, 1728, 1.8f, 0, 0},
        {"smaller than the canvas", 270, 480, 270, 480, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        CanvasViewport v = CanvasViewport::Fit({540, 960}, c.windowW, c.windowH, c.pixelW, c.pixelH);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.what;
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.what;
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.what;
        // The middle of the window is the middle of the canvas, in every case.
        Vec2 mid = v.WindowToCanvas(c.windowW / 2.0f, c.windowH / 2.0f);
        EXPECT_NEAR(mid.x, 270, 1.0f) << c.what;
        EXPECT_NEAR(mid.y, 480, 1.0f) << c.what;
    }
}

TEST(SdlViewportTest, ADegenerateWindowKeepsAFiniteMapping) {
    CanvasViewport v = CanvasViewport::Fit({540, 960}, 0, 0, 0, 0);
    EXPECT_GT(v.scale, 0);
    Vec2 p = v.WindowToCanvas(10, 10);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(SdlViewportTest, CanvasRectsBecomeWholePixels) {
    CanvasViewport v = CanvasViewport::Fit({540, 960}, 1920, 1080, 1920, 1080);  // scale 1.125, x offset 656
    EXPECT_EQ(v.CanvasRectToPixels({0, 0, 540, 960}), (PixelRect{656, 0, 608, 1080}));
    EXPECT_EQ(v.CanvasRectToPixels({100, 100, 10, 10}), (PixelRect{769, 113, 11, 11}));
    EXPECT_EQ(v.CanvasRectToPixels({100, 100, -5, 10}).w, 0);
}

TEST(SdlViewportTest, DefaultWindowShrinksOnlyWhenTheDesktopIsSmaller) {
    struct Case {
        int desktopW, desktopH, w, h;
    };
    const Case cases[] = {
        {1920, 1080, 540, 960},  // fits as it is
        {1366, 768, 346, 614},   // 0.8 of the desktop height
        {500, 2000, 400, 711},   // too narrow: 0.8 of the width
        {0, 0, 540, 960},        // desktop unknown
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        SdlPlatform::DefaultWindowSize({540, 960}, c.desktopW, c.desktopH, &w, &h);
        EXPECT_EQ(w, c.w) << c.desktopW << " x " << c.desktopH;
        EXPECT_EQ(h, c.h) << c.desktopW << " x " << c.desktopH;
    }
}

TEST(SdlViewportTest, AWindowLargerThanTheDisplayShrinksToItKeepingItsShape) {
    struct Case {
        const char* what;
        int areaW, areaH, w, h;  // asked for
        int fitW, fitH;
        bool shrunk;
    };
    const Case cases[] = {
        {"fits as it is", 1920, 1080, 540, 960, 540, 960, false},
        {"exactly the area", 1080, 1920, 1080, 1920, 1080, 1920, false},
        {"a 1100 px screen with a panel: 9:16 kept exactly", 1920, 1060, 1080, 1920, 594, 1056, true},
        {"the offscreen driver's display", 1024, 768, 1080, 1920, 432, 768, true},
        {"too wide only", 800, 2000, 1080, 1920, 792, 1408, true},
        {"a square, limited by the height", 1920, 1000, 1200, 1200, 1000, 1000, true},
        // 683:384 has no small step: as near as whole points allow, never over the area.
        {"an odd shape", 1024, 768, 1366, 768, 1024, 575, true},
        {"area unknown", 0, 0, 1080, 1920, 1080, 1920, false},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(SdlPlatform::FitWindowToArea(c.areaW, c.areaH, &w, &h), c.shrunk) << c.what;
        EXPECT_EQ(w, c.fitW) << c.what;
        EXPECT_EQ(h, c.fitH) << c.what;
        EXPECT_LE(w, std::max(c.areaW, c.w)) << c.what;
        if (c.shrunk) {
            EXPECT_LE(w, c.areaW) << c.what;
            EXPECT_LE(h, c.areaH) << c.what;
            // The shape within a point: w / h = c.w / c.h, give or take one point of either side.
            EXPECT_LE(std::abs(int64_t{w} * c.h - int64_t{h} * c.w), std::max(c.w, c.h)) << c.what;
        }
    }
}

}  // namespace
}  // namespace engine
