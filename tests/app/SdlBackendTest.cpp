// The SDL window backend under SDL's offscreen driver: letterboxing, drawing read back from a PNG
// screenshot, fonts, and SDL events turned into engine input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Render.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedEvent::Kind;

// SDL reads these variables when its subsystems start, so they must be set before a platform is
// created. The final 1 overwrites whatever the environment or an earlier test put there.
void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Returns null after recording the failure, so callers still have to ASSERT on the result before
// using it. EXPECT is used here because gtest's ASSERT macros only work in functions that return
// void.
std::unique_ptr<SdlPlatform> MakePlatform(int width, int height) {
    UseOffscreenDrivers();
    PlatformOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    // Without vsync, no frame has to wait for a display refresh.
    o.vsync = false;
    o.frameCap = 0;
    std::string error;
    auto p = SdlPlatform::Create(o, &error);
    EXPECT_TRUE(p) << error;
    return p;
}

// A folder of its own under the system temp folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one process apart.
        path_ = fs::temp_directory_path() /
                ("kemet-sdl-test-" + std::to_string(getpid()) + "-" + std::to_string(next_++));
        // Process ids come round again, so a folder left by a killed run may carry this name; it
        // is emptied before use.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw for a file that cannot be removed; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    static inline int next_ = 0;
    fs::path path_;
};

// A PNG read back into 0xRRGGBB values.
struct Picture {
    int width = 0, height = 0;
    // One 0xRRGGBBAA value per pixel, row after row from the top.
    std::vector<uint32_t> rgba;
    // The shift drops alpha: 0xFFD000FF reads as 0xFFD000. The point is not checked against the
    // size, so it must lie inside the picture.
    uint32_t Rgb(int x, int y) const { return rgba[static_cast<size_t>(y) * width + x] >> 8; }
    // Counts the pixels that satisfy `pred` in a box whose right and bottom edges are excluded.
    // The box is cut to the picture, so it may reach past the edges, and an empty one gives 0.
    // Only lambdas without captures convert to this parameter.
    int Count(int x0, int y0, int x1, int y1, bool (*pred)(uint32_t)) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += pred(Rgb(x, y)) ? 1 : 0;
        return n;
    }
};

bool Whitish(uint32_t rgb) {
    // The bound of 200 on all three channels leaves out the darker pixels at glyph edges that are
    // mixed with the background, and the gold text too, whose blue is 0.
    return ((rgb >> 16) & 0xff) > 200 && ((rgb >> 8) & 0xff) > 200 && (rgb & 0xff) > 200;
}

// ---------------------------------------------------------------------------------------------------
// Fitting the canvas into the window

TEST(SdlViewportTest, FitsTheCanvasWithIntegerScaleWhenItFillsEnough) {
    struct Case {
        const char* what;
        // Window size is in the units that pointer positions use, pixel size in what is drawn on;
        // they differ only in the high-DPI case.
        int windowW, windowH, pixelW, pixelH;
        // The scale is pixels per canvas unit, and the offsets are the bars in pixels.
        float scale, offsetX, offsetY;
    };
    // The limiting side sets the scale, which drops to a whole number if that still fills enough.
    // 1000 x 1000 would allow 1.04 and keeps 1, with bars of (1000 - 540) / 2 = 230 and (1000 -
    // 960) / 2 = 20. At 1.8, a scale of 1 would waste too much, so the fraction stays. For 1920 x
    // 1080 the scale is 1080 / 960 = 1.125, the canvas 607.5 pixels wide, and the bar 656.25,
    // rounded to 656.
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
        // The tolerance covers the rounding of the bars to whole pixels: in the wide window the
        // centre, 960, maps to (960 - 656) / 1.125 = 270.2.
        EXPECT_NEAR(mid.x, 270, 1.0f) << c.what;
        EXPECT_NEAR(mid.y, 480, 1.0f) << c.what;
    }
}

TEST(SdlViewportTest, ADegenerateWindowKeepsAFiniteMapping) {
    // With every size zero a plain fit would give scale 0, and mapping a point back divides by the
    // scale.
    CanvasViewport v = CanvasViewport::Fit({540, 960}, 0, 0, 0, 0);
    EXPECT_GT(v.scale, 0);
    Vec2 p = v.WindowToCanvas(10, 10);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(SdlViewportTest, CanvasRectsBecomeWholePixels) {
    CanvasViewport v = CanvasViewport::Fit({540, 960}, 1920, 1080, 1920, 1080);  // scale 1.125, x offset 656
    // The canvas is 540 * 1.125 = 607.5 pixels wide, which becomes 608.
    EXPECT_EQ(v.CanvasRectToPixels({0, 0, 540, 960}), (PixelRect{656, 0, 608, 1080}));
    // The left edge is 100 * 1.125 + 656 = 768.5, rounded to 769, and the top 112.5, rounded to
    // 113. Ten units are 11.25 pixels and become 11.
    EXPECT_EQ(v.CanvasRectToPixels({100, 100, 10, 10}), (PixelRect{769, 113, 11, 11}));
    // A negative width gives an empty rectangle, not one that extends to the left.
    EXPECT_EQ(v.CanvasRectToPixels({100, 100, -5, 10}).w, 0);
}

TEST(SdlViewportTest, DefaultWindowShrinksOnlyWhenTheDesktopIsSmaller) {
    struct Case {
        int desktopW, desktopH, w, h;
    };
    // The 0.8 applies only once the canvas does not fit: 960 is more than 0.8 of 1080, yet the
    // first window keeps its full size. The shape is kept when shrinking: 0.8 * 768 = 614.4 high
    // gives 345.6 wide, and 0.8 * 500 = 400 wide gives 711.1 high, each rounded.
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

// ---------------------------------------------------------------------------------------------------
// The platform

TEST(SdlPlatformTest, NoVideoDeviceIsAOneLineError) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    std::string error;
    auto p = SdlPlatform::Create({}, &error);
    // The variable belongs to the whole process, so the working driver is put back as soon as the
    // attempt is over.
    UseOffscreenDrivers();
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(error.find("No video device"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlPlatformTest, BadOptionsAreRefused) {
    UseOffscreenDrivers();
    PlatformOptions halfSize;
    // Only the width is set; a window size given by half is refused, not completed from the canvas
    // shape.
    halfSize.windowWidth = 300;
    PlatformOptions noCanvas;
    // A canvas without width has no scale that fits it to a window.
    noCanvas.canvas = {0, 960};
    // Each refusal must also fill in a message, and the string is fresh on every pass so that one
    // case cannot pass on the other's text.
    for (const PlatformOptions& o : {halfSize, noCanvas}) {
        std::string error;
        EXPECT_EQ(SdlPlatform::Create(o, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SdlPlatformTest, LetterboxFollowsTheWindowShape) {
    auto p = MakePlatform(1080, 960);  // wide: bars left and right
    ASSERT_TRUE(p);
    EXPECT_EQ(p->videoDriver(), "offscreen");
    EXPECT_TRUE(p->softwareRendering());
    EXPECT_EQ(p->canvasSize(), (Vec2{540, 960}));
    // The width would allow 2 but the height only 1, which leaves bars of (1080 - 540) / 2 = 270
    // pixels.
    EXPECT_FLOAT_EQ(p->scale(), 1);
    EXPECT_EQ(p->WindowToCanvas(270, 0), (Vec2{0, 0}));
    EXPECT_EQ(p->WindowToCanvas(540, 480), (Vec2{270, 480}));
    // Points in the bars are not clamped to the canvas: 100 maps to -170 and 1000 to 730. That
    // lets input code tell a press on a bar from one on the canvas edge.
    EXPECT_LT(p->WindowToCanvas(100, 480).x, 0);     // left bar
    EXPECT_GT(p->WindowToCanvas(1000, 480).x, 540);  // right bar

    // Resizing must refit the viewport at once, without a pump or a frame in between. The bars are
    // now (1920 - 960) / 2 = 480 above and below.
    p->SetWindowSize(540, 1920);  // tall: bars above and below
    EXPECT_FLOAT_EQ(p->scale(), 1);
    EXPECT_FLOAT_EQ(p->viewport().offsetY, 480);
    EXPECT_EQ(p->WindowToCanvas(270, 960), (Vec2{270, 480}));
    EXPECT_LT(p->WindowToCanvas(270, 100).y, 0);
    EXPECT_GT(p->WindowToCanvas(270, 1800).y, 960);

    p->SetWindowSize(1080, 1920);  // exactly double
    EXPECT_FLOAT_EQ(p->scale(), 2);
    EXPECT_EQ(p->WindowToCanvas(1080, 1920), (Vec2{540, 960}));
    // The fonts have to follow the window's scale, so that text is made at the size in pixels at
    // which it is shown.
    EXPECT_FLOAT_EQ(p->fonts().scale(), 2);
}

// Records what reaches the engine's input handler.
class RecordingHandler : public IInputHandler {
  public:
    // Keeps a copy, so the tests can look at the events after the step that delivered them.
    void HandleInput(const InputEvent& e) override { events.push_back(e); }
    std::vector<InputEvent> events;
};

TEST(SdlPlatformTest, PumpEventsFeedsTheEngineUntilQuit) {
    auto p = MakePlatform(1080, 960);
    ASSERT_TRUE(p);
    Engine engine;
    RecordingHandler handler;
    engine.SetInputHandler(&handler);

    ASSERT_TRUE(p->Inject(ScriptedEvent::Mouse(Kind::MouseDown, 370, 100)));
    ASSERT_TRUE(p->Inject(ScriptedEvent::Mouse(Kind::MouseUp, 380, 110)));
    ASSERT_TRUE(p->Inject(ScriptedEvent::KeyDown("Escape")));
    EXPECT_TRUE(p->PumpEvents(engine));
    engine.Step(1.0f / 60);
    // Down, up and the key, in the order injected. Positions arrive in canvas units with the
    // 270-pixel bar taken off, so 370 becomes 100 and 380 becomes 110. The Escape key also shows
    // up through GetKeyDown for the frame just stepped.
    ASSERT_EQ(handler.events.size(), 3u);
    EXPECT_EQ(handler.events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(handler.events[0].position, (Vec2{100, 100}));
    EXPECT_EQ(handler.events[1].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(handler.events[1].position, (Vec2{110, 110}));
    EXPECT_TRUE(engine.GetKeyDown(Key::Back));

    std::string error;
    // A key name that SDL does not know is refused when injected, and the message repeats the
    // name.
    EXPECT_FALSE(p->Inject(ScriptedEvent::KeyDown("NoSuchKeyAnywhere"), &error));
    EXPECT_NE(error.find("NoSuchKeyAnywhere"), std::string::npos);

    ScriptedEvent quit;
    quit.kind = Kind::Quit;
    ASSERT_TRUE(p->Inject(quit));
    // The return value says whether to go on, so false here is the quit and not a failure.
    EXPECT_FALSE(p->PumpEvents(engine));
    EXPECT_TRUE(p->quitRequested());
    // The quit event was used up by the call before, so this false comes from remembered state.
    EXPECT_FALSE(p->PumpEvents(engine));  // stays quit
}

TEST(SdlPlatformTest, RunStepsTheEngineUntilTold) {
    auto p = MakePlatform(540, 960);
    ASSERT_TRUE(p);
    Engine engine;
    int frames = 0;
    engine.SetDrawHook([&](Engine&) {
        p->renderer().BeginFrame(Color::Black());
        p->renderer().EndFrame();
    });
    // The condition is asked before each frame: it sees 0, 1 and 2 and lets them run, then sees 3
    // and stops, which makes three frames.
    p->Run(engine, [&] { return frames++ < 3; });
    EXPECT_EQ(engine.time.frameCount, 3);

    ScriptedEvent quit;
    quit.kind = Kind::Quit;
    ASSERT_TRUE(p->Inject(quit));
    // Called without a condition, so only the injected quit can end it; if the quit were missed,
    // the test would hang here.
    p->Run(engine);  // returns on the quit without another frame
    EXPECT_EQ(engine.time.frameCount, 3);
}

// ---------------------------------------------------------------------------------------------------
// Drawing, read back from a screenshot

constexpr uint32_t kBackground = 0x102040;

Sprite Checker() {
    // 2 x 2: red, yellow / blue, half-transparent white.
    Sprite s;
    s.name = "checker";
    s.width = 2;
    s.height = 2;
    // Rows run from the top, each value 0xRRGGBBAA; the last has alpha 0x80, which makes it the
    // texel that tests blending.
    s.pixels = {0xFF0000FF, 0xFFFF00FF, 0x0000FFFF, 0xFFFFFF80};
    // The renderer keeps textures by this id, so a test that wants a separate texture must change
    // it, and 0 means the texture is not kept.
    s.id = 77;
    return s;
}

// Tests draw between BeginFrame and EndFrame and read the result back through a PNG file, so one
// probe covers the renderer, the screenshot and the PNG code together. The X and Y helpers assume
// the layout that SetUp asserts: scale 1 and a 30-pixel bar on the left.
class SdlScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 600 wide: 30-pixel bars left and right at scale 1.
        platform = MakePlatform(600, 960);
        ASSERT_TRUE(platform);
        ASSERT_FLOAT_EQ(platform->scale(), 1);
        ASSERT_FLOAT_EQ(platform->viewport().offsetX, 30);
    }

    // Called before EndFrame, since SDL does not promise to keep the content of a frame once it
    // has been presented.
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
    // Needs no shift, because a window 960 high has no bars above or below the canvas.
    static int Y(float cy) { return static_cast<int>(cy); }

    std::unique_ptr<SdlPlatform> platform;
    TempFolder folder;
};

TEST_F(SdlScreenshotTest, RectsSpritesClipsAndBarsLandWhereDrawn) {
    SdlRenderer& r = platform->renderer();
    // Clears to a colour that no shape uses, so a probe can tell "nothing drawn here" from a wrong
    // colour.
    r.BeginFrame(Color::Hex(kBackground));
    r.FillRect(Affine2::Translate(20, 20), {0, 0, 100, 50}, Color::Hex(0xFF0000));
    // An 80 x 80 square turned 45 degrees about (300, 100): a diamond.
    r.FillRect(Affine2::Translate(300, 100) * Affine2::Rotate(45), {-40, -40, 80, 80}, Color::Hex(0x00FF00));
    // The 2 x 2 sprite stretched to 80 x 80: sharp quadrants.
    Sprite checker = Checker();
    // The fourth argument picks the part of the sprite as x, y, width and height in fractions;
    // this is all of it.
    r.DrawSprite(checker, Affine2::Translate(100, 300), {0, 0, 80, 80}, {0, 0, 1, 1}, Color::White());
    // Takes the top right quarter, the yellow texel. The tint multiplies each channel, so 0xFFFF00
    // times 0x00FF00 leaves pure green.
    r.DrawSprite(checker, Affine2::Translate(200, 300), {0, 0, 40, 40}, {0.5f, 0, 0.5f, 0.5f},
                 Color::Hex(0x00FF00));
    // The same sprite turned 30 degrees: every texel still lands in its own quadrant.
    const Affine2 turned = Affine2::Translate(450, 800) * Affine2::Rotate(30);
    // The rectangle is centred on the origin, so the sprite turns about its own middle, which
    // lands at (450, 800).
    r.DrawSprite(checker, turned, {-40, -40, 80, 80}, {0, 0, 1, 1}, Color::White());
    // Half-transparent white over the background blends.
    r.FillRect({}, {300, 300, 40, 40}, Color::Hex(0xFFFFFF, 0.5f));
    // A clipped fill inside a nested clip.
    r.PushClip({400, 400, 100, 100});
    // The outer clip spans 400 to 500 both ways, the inner one 420 to 520 across and 380 to 430
    // down. Only the overlap, 420 to 500 by 400 to 430, may be painted; the probes below also test
    // one point that is in just one of the two.
    r.PushClip({420, 380, 100, 50});
    r.FillRect({}, {350, 350, 300, 300}, Color::Hex(0xFF00FF));
    // Each push needs its pop: the fill that follows lies outside both clips and would vanish if
    // either stayed.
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
    // The diamond reaches 40 * sqrt(2) = 56.6 from its centre. So (345, 100) is inside it though
    // the unturned square ends at 340, and (336, 136) is outside it though inside the square,
    // because 36 + 36 = 72 is more than 56.6.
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
    // Offsets from the sprite's middle, each the centre of one 40-unit texel. The fourth texel is
    // left out because it blends and has no exact colour.
    const Probe quadrants[] = {
        {"turned red", -20, -20, 0xFF0000},
        {"turned yellow", 20, -20, 0xFFFF00},
        {"turned blue", -20, 20, 0x0000FF},
    };
    for (const Probe& q : quadrants) {
        // Uses the same matrix as the drawing, so the probes follow the sprite if its angle or
        // place is changed.
        Vec2 c = turned.Apply({q.cx, q.cy});
        EXPECT_EQ(pic.Rgb(X(c.x), Y(c.y)), q.rgb) << q.what;
    }

    // Blending: half white over the background and the sprite's half-white texel.
    for (auto [cx, cy] : {std::pair{320.0f, 320.0f}, std::pair{160.0f, 360.0f}}) {
        uint32_t c = pic.Rgb(X(cx), Y(cy));
        // Halfway between background and white: red (16 + 255) / 2 = 135 and blue (64 + 255) / 2 =
        // 159. The margin of 3 takes in rounding and an alpha of 128 out of 255, which is slightly
        // more than half.
        EXPECT_NEAR((c >> 16) & 0xff, (0x10 + 0xff) / 2, 3) << cx;
        EXPECT_NEAR(c & 0xff, (0x40 + 0xff) / 2, 3) << cx;
    }
    // The bars are black.
    EXPECT_EQ(pic.Count(0, 0, 30, 960, [](uint32_t c) { return c != 0; }), 0);
    // The canvas ends at 30 + 540 = 570, where the right bar begins.
    EXPECT_EQ(pic.Count(570, 0, 600, 960, [](uint32_t c) { return c != 0; }), 0);

    // Black, background, red, green, yellow, blue, magenta and the blended shade make eight;
    // smoothed edges may add more.
    std::set<uint32_t> colours(pic.rgba.begin(), pic.rgba.end());
    EXPECT_GE(colours.size(), 8u);
}

TEST_F(SdlScreenshotTest, TextIsDrawnWhereMeasuredAndTurnsWithTheMatrix) {
    ASSERT_TRUE(platform->fonts().ok()) << platform->fonts().error();
    SdlRenderer& r = platform->renderer();
    TextStyle style;
    style.size = 32;
    // Mixes plain Latin, Czech accents and Cyrillic, so all of them go through measuring and
    // drawing in one line.
    const std::string line = "Kemet Žluťoučký Жук";
    float w = r.measurer().Width(line, style);
    float h = r.measurer().LineHeight(style);
    ASSERT_GT(w, 200);
    // Begun at x = 20, the line must stay within the 540-unit canvas, or clipping at its edge
    // would hide an overrun that the checks below look for.
    ASSERT_LT(w, 500);
    ASSERT_GT(h, 32);

    r.BeginFrame(Color::Hex(kBackground));
    r.DrawText(line, style, Affine2::Translate(20, 100), {0, 0});
    // Turned a quarter clockwise about (450, 600): the line runs down the screen, left of x = 450.
    TextStyle small = style;
    small.size = 24;
    // Measured unturned. After the quarter turn the width `sw` runs down the screen and the height
    // `sh` runs across, which is why they change places in the check.
    float sw = r.measurer().Width("Nile", small), sh = r.measurer().LineHeight(small);
    r.DrawText("Nile", small, Affine2::Translate(450, 600) * Affine2::Rotate(-90), {0, 0});
    // Pixel font, bold, coloured.
    TextStyle pixel;
    pixel.size = 32;
    pixel.face = FontFace::Pixel;
    pixel.bold = true;
    pixel.color = Color::Hex(0xFFD000);
    r.DrawText("Gold 120", pixel, {}, {20, 800});
    // All three texts share one picture, so the white checks below are limited to areas that the
    // other white text does not reach.
    Picture pic = Shoot();
    r.EndFrame();

    int inside = pic.Count(X(20), Y(100), X(20 + w), Y(100 + h), Whitish);
    // Proves that something was drawn, as the empty-area checks that follow would also pass on a
    // blank picture.
    EXPECT_GT(inside, 200);
    // Nothing white outside the measured box.
    EXPECT_EQ(pic.Count(X(20 + w) + 2, Y(100), 600, Y(100 + h), Whitish), 0);
    // Stops at y = 400 because the turned white word begins at 600. The 2 pixels of slack allow
    // for smoothing and rounding at the edge of the box.
    EXPECT_EQ(pic.Count(0, Y(100 + h) + 2, 600, Y(400), Whitish), 0);
    EXPECT_EQ(pic.Count(0, 0, 600, Y(100) - 2, Whitish), 0);

    // The box is `sh` wide and ends at x = 450, and it is `sw` high and begins at y = 600: the
    // measured box after a clockwise quarter turn.
    EXPECT_GT(pic.Count(X(450 - sh), Y(600), X(450), Y(600 + sw), Whitish), 30);
    EXPECT_EQ(pic.Count(X(450) + 2, Y(560), 600, Y(700), Whitish), 0);  // where it would be unturned

    // Looks for the exact colour, which a smoothed glyph would show only in its interior.
    int gold = pic.Count(X(20), Y(800), X(300), Y(860), [](uint32_t c) { return c == 0xFFD000; });
    EXPECT_GT(gold, 100);  // hard-edged: many pixels carry the exact colour
}

TEST_F(SdlScreenshotTest, TexturesAreCachedAndTheTextCacheStaysBounded) {
    SdlRenderer& r = platform->renderer();
    r.BeginFrame(Color::Black());
    Sprite checker = Checker();
    for (int i = 0; i < 3; ++i)
        r.DrawSprite(checker, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    // Three draws with one id make one texture.
    EXPECT_EQ(r.cachedSpriteCount(), 1u);
    Sprite anonymous = Checker();
    anonymous.id = 0;
    r.DrawSprite(anonymous, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(r.cachedSpriteCount(), 1u);  // drawn, not kept
    // Dropping is by id, so a sprite whose pixels change under the same id has to be forgotten
    // before its new look can show.
    r.ForgetSprite(checker.id);
    EXPECT_EQ(r.cachedSpriteCount(), 0u);

    Log::Clear();
    Sprite broken = Checker();
    broken.id = 78;
    // 5 x 2 needs ten pixels and there are four; the renderer has to notice this before reading
    // past the end. The id differs from the first sprite's, so no earlier texture can stand in for
    // it.
    broken.width = 5;  // more than its pixels hold
    r.DrawSprite(broken, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    r.DrawSprite(broken, {}, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    // Two draws, one message: a broken sprite drawn every frame must not flood the log.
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
    // Drops every texture at once while a frame is still open; the cache must then report itself
    // empty.
    r.DropTextures();
    EXPECT_EQ(r.cachedTextCount(), 0u);
    r.EndFrame();
}

TEST(SdlPngTest, WritesAndReadsBackExactPixelsAndRefusesBadInput) {
    TempFolder folder;
    // The alphas vary on purpose. 0xFFFFFF00 is fully transparent and must still come back white,
    // so colours may not be multiplied by alpha on the way.
    std::vector<uint32_t> pixels = {0xFF000080, 0x00FF00FF, 0x0000FFFF, 0x12345678, 0xFFFFFF00, 0x000000FF};
    std::string file = (folder.path() / "small.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(file, 3, 2, pixels, &error)) << error;
    // The name with ".part" must not be left beside a finished picture.
    EXPECT_FALSE(fs::exists(file + ".part"));
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPng(file, &w, &h, &back, &error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);

    struct Bad {
        const char* what;
        std::string path;
        int w, h;
    };
    // The same six pixels go to every case, so 4 x 2 asks for eight and is refused; the last case
    // has a fitting name but no area.
    const Bad bad[] = {
        {"no name", "", 3, 2},
        {"missing folder", (folder.path() / "nope" / "x.png").string(), 3, 2},
        {"a folder", folder.path().string(), 3, 2},
        {"size mismatch", file, 4, 2},
        {"empty", file, 0, 0},
    };
    for (const Bad& b : bad) {
        // Emptied each time, so that a case cannot pass on the message of the one before.
        error.clear();
        EXPECT_FALSE(WritePng(b.path, b.w, b.h, pixels, &error)) << b.what;
        EXPECT_FALSE(error.empty()) << b.what;
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before ReadPng opens the file.
    std::ofstream((folder.path() / "junk.png").string()) << "not a picture";
    EXPECT_FALSE(ReadPng((folder.path() / "junk.png").string(), &w, &h, &back, &error));
    EXPECT_FALSE(ReadPng((folder.path() / "absent.png").string(), &w, &h, &back, &error));
}

// ---------------------------------------------------------------------------------------------------
// Fonts

TEST(SdlFontsTest, MeasuresInCanvasUnitsAtAnyScale) {
    SdlFonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    TextStyle style;
    style.size = 24;
    // Scale is pixels per canvas unit: size 24 opens at 24 pixels here and at 24 * 2.5 = 60 below,
    // while widths and heights are still given in canvas units.
    fonts.SetScale(1);
    float w1 = fonts.Width("Pyramid of Giza", style), h1 = fonts.LineHeight(style);
    EXPECT_EQ(fonts.PixelSize(style), 24);
    fonts.SetScale(2.5f);
    float w2 = fonts.Width("Pyramid of Giza", style), h2 = fonts.LineHeight(style);
    EXPECT_EQ(fonts.PixelSize(style), 60);
    // Only nearly equal, because glyph widths are fitted to whole pixels and that rounding weighs
    // more at the small scale.
    EXPECT_NEAR(w2, w1, w1 * 0.05f);
    EXPECT_NEAR(h2, h1, h1 * 0.1f);
    EXPECT_EQ(fonts.Width("", style), 0);

    TextStyle bold = style;
    bold.bold = true;
    // Compared with `w2` and not `w1`, since both were measured at scale 2.5.
    EXPECT_GT(fonts.Width("Pyramid of Giza", bold), w2);
    // Cyrillic and Czech are real glyphs, not boxes of one width.
    EXPECT_NE(fonts.Width("Ш", style), fonts.Width("г", style));
    EXPECT_NE(fonts.Width("Ž", style), fonts.Width("ž", style));
}

TEST(SdlFontsTest, OpenFontsAreBounded) {
    SdlFonts fonts;
    ASSERT_TRUE(fonts.ok());
    TextStyle style;
    // Each size needs a font of its own, so this asks for ten more than may be open. Every width
    // must still be positive, including those asked for after the limit is reached.
    for (int size = 8; size < 8 + static_cast<int>(SdlFonts::kMaxOpenFonts) + 10; ++size) {
        style.size = static_cast<float>(size);
        EXPECT_GT(fonts.Width("a", style), 0);
    }
    EXPECT_EQ(fonts.openFontCount(), SdlFonts::kMaxOpenFonts);
}

TEST(SdlFontsTest, MissingFilesAreClearErrorsNotCrashes) {
    // The cases start from the real paths and break one at a time, so the two that expect ok need
    // the DejaVu fonts installed.
    FontPaths debian = FontPaths::Debian();
    struct Case {
        const char* what;
        FontPaths paths;
        bool ok;
        const char* logged;
    };
    // Only a missing regular font makes `ok` false; without the bold or the pixel font another
    // face stands in and a line is logged.
    const Case cases[] = {
        {"nothing at all",
         {"/nonexistent/Ui.ttf", "/nonexistent/Bold.ttf", "/nonexistent/Pixel.ttf"},
         false,
         "Font file missing or unreadable: \"/nonexistent/Ui.ttf\""},
        {"no pixel font", {debian.ui, debian.uiBold, ""}, true, "Pixel font missing"},
        {"no bold", {debian.ui, "/nonexistent/Bold.ttf", debian.pixel}, true, "Bold font missing"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        SdlFonts fonts(c.paths);
        EXPECT_EQ(fonts.ok(), c.ok) << c.what;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.what;
        TextStyle style;
        // Measuring gives a positive size even with no font at all, so layout code never has to
        // deal with zero here.
        EXPECT_GT(fonts.Width("Kemet", style), 0) << c.what;
        EXPECT_GT(fonts.LineHeight(style), 0) << c.what;
        // Pixel and bold together take the lookup through both of the faces that the cases remove.
        style.face = FontFace::Pixel;
        style.bold = true;
        EXPECT_GT(fonts.Width("Kemet", style), 0) << c.what;
        // Drawing, unlike measuring, needs a real font: the result is null exactly when `ok` is
        // false.
        EXPECT_EQ(fonts.RenderLine("Kemet", style) != nullptr, c.ok) << c.what;
    }
    // Without a pixel font the pixel face measures as DejaVu.
    SdlFonts fallback({debian.ui, debian.uiBold, ""});
    TextStyle ui, pixel;
    pixel.face = FontFace::Pixel;
    EXPECT_EQ(fallback.Width("Kemet", pixel), fallback.Width("Kemet", ui));
}

TEST(SdlFontsTest, FindsTheRegularCutOfAFontInATree) {
    TempFolder folder;
    fs::create_directories(folder.path() / "truetype" / "dot");
    fs::create_directories(folder.path() / "opentype");
    // The files hold one letter and are no fonts, so the search can go by name only. The bold cut,
    // the .otf and the other family are there to be passed over.
    for (const char* f : {"truetype/dot/DotGothic16-Bold.ttf", "truetype/dot/DotGothic16-Regular.ttf",
                          "opentype/DotGothic16-Regular.otf", "truetype/Other.ttf"})
        std::ofstream((folder.path() / f).string()) << "x";
    // Asked for in lower case, so the match must ignore case.
    EXPECT_EQ(FindFontFile(folder.path().string(), "dotgothic16"),
              (folder.path() / "truetype/dot/DotGothic16-Regular.ttf").string());
    EXPECT_EQ(FindFontFile(folder.path().string(), "NoSuchFont"), "");
    // A folder that does not exist gives an empty path, the same as a font that is not found, and
    // must not throw.
    EXPECT_EQ(FindFontFile((folder.path() / "absent").string(), "DotGothic16"), "");

    FontPaths debian = FontPaths::Debian();
    EXPECT_EQ(debian.ui, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(debian.uiBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The pixel font may not be installed, and its path is then empty, so the file name is checked
    // only when there is one.
    if (!debian.pixel.empty()) {
        EXPECT_EQ(fs::path(debian.pixel).filename(), "DotGothic16-Regular.ttf");
    }
}

// ---------------------------------------------------------------------------------------------------
// Input conversion

TEST(SdlInputTest, ConvertsEventsToCanvasInput) {
    // 1080 x 960 window: the canvas at scale 1 between 270-pixel bars.
    const CanvasViewport viewport = CanvasViewport::Fit({540, 960}, 1080, 960, 1080, 960);
    using T = InputEvent::Type;
    auto wheel = [](float y, float x, bool flipped) {
        ScriptedEvent e;
        e.kind = Kind::Wheel;
        // The middle of the window, which is (540 - 270, 480) = (270, 480) on the canvas; each
        // wheel event is expected there.
        e.x = 540;
        e.y = 480;
        e.wheelY = y;
        e.wheelX = x;
        e.flipped = flipped;
        return e;
    };
    auto fromTouch = [](ScriptedEvent e) {
        // Marks an event as derived from the other kind of device. Without skipping these, one
        // touch would count twice, as a finger and as a mouse.
        e.synthesized = true;
        return e;
    };
    // Fields left out of the table keep these defaults and are compared too, except `key`, which
    // is checked for key events only.
    struct Expected {
        T type;
        Vec2 position{};
        Key key = Key::Back;
        std::string text = {};
        float wheel = 0;
    };
    struct Case {
        const char* what;
        std::vector<ScriptedEvent> in;
        std::vector<Expected> out;
    };
    // Bars are 270 wide, so a press at 100 maps to -170 and is refused, while one at 370 maps to
    // 100. A drag already begun goes on into the bar: 50 gives -220. Fingers come as fractions of
    // the window: 0.5 * 1080 - 270 = 270 across and 0.25 * 960 = 240 down. Keys without a meaning
    // here, such as A and Up, produce nothing.
    const Case cases[] = {
        {"press in the left bar is ignored, and so is what follows it",
         {ScriptedEvent::Mouse(Kind::MouseDown, 100, 500), ScriptedEvent::Mouse(Kind::MouseMove, 400, 500),
          ScriptedEvent::Mouse(Kind::MouseUp, 400, 500)},
         {}},
        {"press in the right bar is ignored", {ScriptedEvent::Mouse(Kind::MouseDown, 900, 500)}, {}},
        {"a drag from the canvas is followed into the bar",
         {ScriptedEvent::Mouse(Kind::MouseDown, 370, 500), ScriptedEvent::Mouse(Kind::MouseMove, 400, 520),
          ScriptedEvent::Mouse(Kind::MouseMove, 50, 520), ScriptedEvent::Mouse(Kind::MouseUp, 50, 520)},
         {{T::PointerDown, {100, 500}},
          {T::PointerMove, {130, 520}},
          {T::PointerMove, {-220, 520}},
          {T::PointerUp, {-220, 520}}}},
        {"hovering without a press says nothing", {ScriptedEvent::Mouse(Kind::MouseMove, 400, 520)}, {}},
        {"right and middle buttons are not pointers",
         {ScriptedEvent::Mouse(Kind::MouseDown, 400, 500, 3),
          ScriptedEvent::Mouse(Kind::MouseDown, 400, 500, 2)},
         {}},
        {"mouse events made up from touches are skipped",
         {fromTouch(ScriptedEvent::Mouse(Kind::MouseDown, 400, 500)),
          fromTouch(ScriptedEvent::Mouse(Kind::MouseUp, 400, 500))},
         {}},
        {"a finger is mapped from window fractions; a second finger is ignored",
         {ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f, 7),
          ScriptedEvent::Finger(Kind::FingerDown, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerMove, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerMove, 0.5f, 0.25f, 7),
          ScriptedEvent::Finger(Kind::FingerUp, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerUp, 0.5f, 0.25f, 7)},
         {{T::PointerDown, {270, 480}}, {T::PointerMove, {270, 240}}, {T::PointerUp, {270, 240}}}},
        {"a finger in the bar is ignored",
         {ScriptedEvent::Finger(Kind::FingerDown, 0.1f, 0.5f),
          ScriptedEvent::Finger(Kind::FingerUp, 0.5f, 0.5f)},
         {}},
        {"touches made up from the mouse are skipped",
         {fromTouch(ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f))},
         {}},
        {"while the mouse is down a finger waits",
         {ScriptedEvent::Mouse(Kind::MouseDown, 370, 500),
          ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f), ScriptedEvent::Mouse(Kind::MouseUp, 370, 500)},
         {{T::PointerDown, {100, 500}}, {T::PointerUp, {100, 500}}}},
        {"keys",
         {ScriptedEvent::KeyDown("Escape"), ScriptedEvent::KeyDown("AC Back"),
          ScriptedEvent::KeyDown("Return"), ScriptedEvent::KeyDown("Keypad Enter"),
          ScriptedEvent::KeyDown("Backspace"), ScriptedEvent::KeyDown("Left"),
          ScriptedEvent::KeyDown("Right"), ScriptedEvent::KeyDown("A"), ScriptedEvent::KeyDown("Up")},
         {{T::KeyDown, {}, Key::Back},
          {T::KeyDown, {}, Key::Back},
          {T::KeyDown, {}, Key::Enter},
          {T::KeyDown, {}, Key::Enter},
          {T::KeyDown, {}, Key::Backspace},
          {T::KeyDown, {}, Key::Left},
          {T::KeyDown, {}, Key::Right}}},
        {"held keys repeat only for editing",
         {ScriptedEvent::KeyDown("Escape", true), ScriptedEvent::KeyDown("Return", true),
          ScriptedEvent::KeyDown("Backspace", true), ScriptedEvent::KeyDown("Left", true)},
         {{T::KeyDown, {}, Key::Backspace}, {T::KeyDown, {}, Key::Left}}},
        {"typed text",
         {ScriptedEvent::Typed("č"), ScriptedEvent::Typed("Ж1")},
         {{T::Text, {}, Key::Back, "č"}, {T::Text, {}, Key::Back, "Ж1"}}},
        {"wheel: away is positive, flipped devices are turned back, sideways counts too",
         {wheel(1, 0, false), wheel(-2.5f, 0, false), wheel(1, 0, true), wheel(0, 1, false),
          wheel(0, 0, false)},
         {{T::Wheel, {270, 480}, Key::Back, "", 1},
          {T::Wheel, {270, 480}, Key::Back, "", -2.5f},
          {T::Wheel, {270, 480}, Key::Back, "", -1},
          {T::Wheel, {270, 480}, Key::Back, "", 1}}},
    };
    for (const Case& c : cases) {
        // A new converter for each case, because it remembers which pointer is down and that must
        // not leak into the next case.
        SdlInput input;
        std::vector<InputEvent> out;
        for (const ScriptedEvent& e : c.in) {
            SdlInput::Signal signal;
            std::string error;
            ASSERT_TRUE(input.Convert(e, viewport, out, &signal, &error)) << c.what << ": " << error;
            EXPECT_EQ(signal, SdlInput::Signal::None) << c.what;
        }
        // ASSERT, because the loop below indexes the expected list by the size of the actual one.
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            const Expected& x = c.out[i];
            EXPECT_EQ(out[i].type, x.type) << c.what << " #" << i;
            // Near and not equal, as finger fractions are floats multiplied by the window size.
            EXPECT_NEAR(out[i].position.x, x.position.x, 0.01f) << c.what << " #" << i;
            EXPECT_NEAR(out[i].position.y, x.position.y, 0.01f) << c.what << " #" << i;
            if (x.type == T::KeyDown) {
                EXPECT_EQ(out[i].key, x.key) << c.what << " #" << i;
            }
            EXPECT_EQ(out[i].text, x.text) << c.what << " #" << i;
            EXPECT_FLOAT_EQ(out[i].wheel, x.wheel) << c.what << " #" << i;
        }
        // Every case must end with nothing held. A refused press that still counted as down would
        // let later moves through and block the other device.
        EXPECT_FALSE(input.pointerDown()) << c.what;
    }
}

TEST(SdlInputTest, SignalsQuitAndResizeAndRefusesWhatItCannotMake) {
    const CanvasViewport viewport;
    SdlInput input;
    std::vector<InputEvent> out;
    struct Case {
        Kind kind;
        SdlInput::Signal signal;
    };
    for (Case c :
         {Case{Kind::Quit, SdlInput::Signal::Quit}, Case{Kind::Resized, SdlInput::Signal::Resized}}) {
        ScriptedEvent e;
        e.kind = c.kind;
        // Starts as None, so the comparison below passes only if Convert wrote the signal.
        SdlInput::Signal signal = SdlInput::Signal::None;
        ASSERT_TRUE(input.Convert(e, viewport, out, &signal));
        EXPECT_EQ(signal, c.signal);
    }
    // Quit and resize go to the caller through the signal alone and add nothing to the engine's
    // input.
    EXPECT_TRUE(out.empty());
    std::string error;
    // The signal may be null when the caller does not want it.
    EXPECT_FALSE(input.Convert(ScriptedEvent::KeyDown("Not A Key"), viewport, out, nullptr, &error));
    EXPECT_NE(error.find("Not A Key"), std::string::npos);
    // Forty bytes are more than one text event can carry; the text is refused whole instead of
    // being cut, which could split a character.
    EXPECT_FALSE(input.Convert(ScriptedEvent::Typed(std::string(40, 'x')), viewport, out, nullptr, &error));
    EXPECT_FALSE(input.Convert(ScriptedEvent::Typed(""), viewport, out, nullptr, &error));
    // None of the refused events may leave a partial entry in the list.
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine
