// Drawing through the SDL renderer, read back from a PNG screenshot: rects, sprites, clips and bars
// where drawn, text where measured and turned with the matrix, and bounded texture and text caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SdlOffscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Render.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::MakePlatform;
using testsupport::TempFolder;

// A PNG read back into 0xRRGGBB values.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
    uint32_t Rgb(int x, int y) const { return rgba[static_cast<size_t>(y) * width + x] >> 8; }
    int Count(int x0, int y0, int x1, int y1, bool (*pred)(uint32_t)) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += pred(Rgb(x, y)) ? 1 : 0;
        return n;
    }
};

bool Whitish(uint32_t rgb) {
    return ((rgb >> 16) & 0xff) > 200 && ((rgb >> 8) & 0xff) > 200 && (rgb & 0xff) > 200;
}

constexpr uint32_t kBackground = 0x102040;

Sprite Checker() {
    // 2 x 2: red, yellow / blue, half-transparent white.
    Sprite s;
    s.name = "checker";
    s.width = 2;
    s.height = 2;
    s.pixels = {0xFF0000FF, 0xFFFF00FF, 0x0000FFFF, 0xFFFFFF80};
    s.id = 77;
    return s;
}

class SdlScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 600 wide: 30-pixel bars left and right at scale 1.
        platform = MakePlatform(600, 960);
        ASSERT_TRUE(platform);
        ASSERT_FLOAT_EQ(platform->scale(), 1);
        ASSERT_FLOAT_EQ(platform->viewport().offsetX, 30);
    }

    Picture Shoot() {
        std::string error;
        fs::path file = folder.path() / "shot.png";
        EXPECT_TRUE(platform->SaveScreenshot(file.string(), &error)) << error;
        Picture pic;
        EXPECT_TRUE(ReadPng(file.string(), &pic.width, &pic.height, &pic.rgba, &error)) << error;
        return pic;
    }
    // Canvas point to screenshot pixel.
    static int X(float cx) { return static_cast<int>(cx) + 30; }
    static int Y(float cy) { return static_cast<int>(cy); }

    std::unique_ptr<SdlPlatform> platform;
    TempFolder folder;
};

TEST_F(SdlScreenshotTest, RectsSpritesClipsAndBarsLandWhereDrawn) {
    SdlRenderer& r = platform->renderer();
    r.BeginFrame(Color::Hex(kBackground));
    r.FillRect(Affine2::Translate(20, 20), {0, 0, 100, 50}, Color::Hex(0xFF0000));
    // An 80 x 80 square turned 45 degrees about (300, 100): a diamond.
    r.FillRect(Affine2::Translate(300, 100) * Affine2::Rotate(45), {-40, -40, 80, 80}, Color::Hex(0x00FF00));
    // The 2 x 2 sprite stretched to 80 x 80: sharp quadrants.
    Sprite checker = Checker();
    r.DrawSprite(checker, Affine2::Translate(100, 300), {0, 0, 80, 80}, {0, 0, 1, 1}, Color::White());
    r.DrawSprite(checker, Affine2::Translate(200, 300), {0, 0, 40, 40}, {0.5f, 0, 0.5f, 0.5f},
                 Color::Hex(0x00FF00));
    // The same sprite turned 30 degrees: every texel still lands in its own quadrant.
    const Affine2 turned = Affine2::Translate(450, 800) * Affine2::Rotate(30);
    r.DrawSprite(checker, turned, {-40, -40, 80, 80}, {0, 0, 1, 1}, Color::White());
    // Half-transparent white over the background blends.
    r.FillRect({}, {300, 300, 40, 40}, Color::Hex(0xFFFFFF, 0.5f));
    // A clipped fill inside a nested clip.
    r.PushClip({400, 400, 100, 100});
    r.PushClip({420, 380, 100, 50});
    r.FillRect({}, {350, 350, 300, 300}, Color::Hex(0xFF00FF));
    r.PopClip();
    r.PopClip();
    // Past the canvas edge: the bars stay black.
    r.FillRect({}, {-50, 600, 100, 20}, Color::Hex(0xFFFF00));
    Picture pic = Shoot();
    r.EndFrame();

    ASSERT_EQ(pic.width, 600);
    ASSERT_EQ(pic.height, 960);
    struct Probe {
        const char* what;
        float cx, cy;  // canvas units
        uint32_t rgb;
    };
    const Probe probes[] = {
        {"background", 500, 900, kBackground},
        {"red rect", 60, 40, 0xFF0000},
        {"just right of the red rect", 125, 40, kBackground},
        {"diamond centre", 300, 100, 0x00FF00},
        {"diamond right tip, past the unturned square", 345, 100, 0x00FF00},
        {"corner of the unturned square, outside the diamond", 336, 136, kBackground},
        {"sprite top-left", 120, 320, 0xFF0000},
        {"sprite top-right", 160, 320, 0xFFFF00},
        {"sprite bottom-left", 120, 360, 0x0000FF},
        {"yellow texel tinted green", 220, 320, 0x00FF00},
        {"clip intersection", 450, 410, 0xFF00FF},
        {"inside the outer clip only", 450, 450, kBackground},
        {"inside the inner clip only", 510, 390, kBackground},
        {"canvas part of the overhanging rect", 20, 610, 0xFFFF00},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pic.Rgb(X(p.cx), Y(p.cy)), p.rgb) << p.what;
    const Probe quadrants[] = {
        {"turned red", -20, -20, 0xFF0000},
        {"turned yellow", 20, -20, 0xFFFF00},
        {"turned blue", -20, 20, 0x0000FF},
    };
    for (const Probe& q : quadrants) {
        Vec2 c = turned.Apply({q.cx, q.cy});
        EXPECT_EQ(pic.Rgb(X(c.x), Y(c.y)), q.rgb) << q.what;
    }

    // Blending: half white over the background and the sprite's half-white texel.
    for (auto [cx, cy] : {std::pair{320.0f, 320.0f}, std::pair{160.0f, 360.0f}}) {
        uint32_t c = pic.Rgb(X(cx), Y(cy));
        EXPECT_NEAR((c >> 16) & 0xff, (0x10 + 0xff) / 2, 3) << cx;
        EXPECT_NEAR(c & 0xff, (0x40 + 0xff) / 2, 3) << cx;
    }
    // The bars are black.
    EXPECT_EQ(pic.Count(0, 0, 30, 960, [](uint32_t c) { return c != 0; }), 0);
    EXPECT_EQ(pic.Count(570, 0, 600, 960, [](uint32_t c) { return c != 0; }), 0);

    std::set<uint32_t> colours(pic.rgba.begin(), pic.rgba.end());
    EXPECT_GE(colours.size(), 8u);
}

TEST_F(SdlScreenshotTest, TextIsDrawnWhereMeasuredAndTurnsWithTheMatrix) {
    ASSERT_TRUE(platform->fonts().ok()) << platform->fonts().error();
    SdlRenderer& r = platform->renderer();
    TextStyle style;
    style.size = 32;
    const std::string line = "Kemet Žluťoučký Жук";
    float w = r.measurer().Width(line, style);
    float h = r.measurer().LineHeight(style);
    ASSERT_GT(w, 200);
    ASSERT_LT(w, 500);
    ASSERT_GT(h, 32);

    r.BeginFrame(Color::Hex(kBackground));
    r.DrawText(line, style, Affine2::Translate(20, 100), {0, 0});
    // Turned a quarter clockwise about (450, 600): the line runs down the screen, left of x = 450.
    TextStyle small = style;
    small.size = 24;
    float sw = r.measurer().Width("Nile", small), sh = r.measurer().LineHeight(small);
    r.DrawText("Nile", small, Affine2::Translate(450, 600) * Affine2::Rotate(-90), {0, 0});
    // Pixel font, bold, coloured.
    TextStyle pixel;
    pixel.size = 32;
    pixel.face = FontFace::Pixel;
    pixel.bold = true;
    pixel.color = Color::Hex(0xFFD000);
    r.DrawText("Gold 120", pixel, {}, {20, 800});
    Picture pic = Shoot();
    r.EndFrame();

    int inside = pic.Count(X(20), Y(100), X(20 + w), Y(100 + h), Whitish);
    EXPECT_GT(inside, 200);
    // Nothing white outside the measured box.
    EXPECT_EQ(pic.Count(X(20 + w) + 2, Y(100), 600, Y(100 + h), Whitish), 0);
    EXPECT_EQ(pic.Count(0, Y(100 + h) + 2, 600, Y(400), Whitish), 0);
    EXPECT_EQ(pic.Count(0, 0, 600, Y(100) - 2, Whitish), 0);

    EXPECT_GT(pic.Count(X(450 - sh), Y(600), X(450), Y(600 + sw), Whitish), 30);
    EXPECT_EQ(pic.Count(X(450) + 2, Y(560), 600, Y(700), Whitish), 0);  // where it would be unturned

    int gold = pic.Count(X(20), Y(800), X(300), Y(860), [](uint32_t c) { return c == 0xFFD000; });
    EXPECT_GT(gold, 100);  // hard-edged: many pixels carry the exact colour
}

TEST_F(SdlScreenshotTest, TexturesAreCachedAndTheTextCacheStaysBounded) {
    SdlRenderer& r = platform->renderer();
    r.BeginFrame(Color::Black());
    Sprite checker = Checker();
    for (int i = 0; i < 3; ++i)
        r.DrawSprite(checker, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(r.cachedSpriteCount(), 1u);
    Sprite anonymous = Checker();
    anonymous.id = 0;
    r.DrawSprite(anonymous, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(r.cachedSpriteCount(), 1u);  // drawn, not kept
    r.ForgetSprite(checker.id);
    EXPECT_EQ(r.cachedSpriteCount(), 0u);

    Log::Clear();
    Sprite broken = Checker();
    broken.id = 78;
    broken.width = 5;  // more than its pixels hold
    r.DrawSprite(broken, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    r.DrawSprite(broken, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(Log::Count("Sprite \"checker\" has no pixels"), 1u);

    TextStyle style;
    style.size = 12;
    const size_t n = SdlRenderer::kTextCacheSize + 20;
    for (size_t i = 0; i < n; ++i)
        r.DrawText("line " + std::to_string(i), style, {}, {0, 0});
    EXPECT_EQ(r.cachedTextCount(), SdlRenderer::kTextCacheSize);
    EXPECT_FALSE(r.textCached("line 19", style));
    EXPECT_TRUE(r.textCached("line 20", style));
    // Drawing "line 20" again makes it recent: the next new line pushes out "line 21" instead.
    r.DrawText("line 20", style, {}, {0, 0});
    r.DrawText("one more", style, {}, {0, 0});
    EXPECT_TRUE(r.textCached("line 20", style));
    EXPECT_FALSE(r.textCached("line 21", style));
    EXPECT_EQ(r.cachedTextCount(), SdlRenderer::kTextCacheSize);
    // Colour is applied when drawing, so another colour reuses the texture; another size does not.
    TextStyle red = style;
    red.color = Color::Hex(0xFF0000);
    EXPECT_TRUE(r.textCached("line 20", red));
    TextStyle larger = style;
    larger.size = 13;
    EXPECT_FALSE(r.textCached("line 20", larger));
    r.DropTextures();
    EXPECT_EQ(r.cachedTextCount(), 0u);
    r.EndFrame();
}

}  // namespace
}  // namespace engine
