// The SDL platform under the offscreen driver: a missing video device and bad options refused, the
// letterbox following the window's shape, events pumped into the engine until quit, and the run loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlPlatform.h"

namespace engine {
namespace {

using Kind = ScriptedEvent::Kind;
using testsupport::MakePlatform;
using testsupport::UseOffscreenDrivers;

// Creates a platform with a driver name SDL does not know, then checks both the null result and
// the text handed back through the error pointer.
TEST(SdlPlatformTest, NoVideoDeviceIsAOneLineError) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    std::string error;
    auto p = SdlPlatform::Create({}, &error);
    // The environment belongs to the whole process, so the working drivers go back before the
    // first check; otherwise a later Create in the same run would still ask for the missing
    // driver.
    UseOffscreenDrivers();
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(error.find("No video device"), std::string::npos) << error;
    // The message has to fit on one line, so a line break anywhere in it fails the test.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlPlatformTest, BadOptionsAreRefused) {
    UseOffscreenDrivers();
    PlatformOptions halfSize;
    // Only the width is given; the height keeps its default, and a window size with one half set
    // is refused.
    halfSize.windowWidth = 300;
    PlatformOptions noCanvas;
    // A canvas of zero width has no shape to fit into a window, so it is refused even though its
    // height is valid.
    noCanvas.canvas = {0, 960};
    for (const PlatformOptions& o : {halfSize, noCanvas}) {
        std::string error;
        EXPECT_EQ(SdlPlatform::Create(o, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SdlPlatformTest, SoftwareRasterisersAreToldFromGpus) {
    struct Case {
        const char* glRenderer;
        bool cpu;
    };
    // The hardware rows matter as much as the software ones: the AMD string contains "LLVM"
    // without being a CPU rasteriser, so a match on that word alone would misjudge it.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlPlatform::IsSoftwareRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

TEST(SdlPlatformTest, NoGpuDriverAsksNoGlProbe) {
    UseOffscreenDrivers();
    PlatformOptions o;
    o.windowWidth = 54;
    o.windowHeight = 96;
    int asked = 0;
    // The probe would answer with a software renderer too, so the softwareRendering check below
    // cannot tell whether it ran; only the counter can.
    o.probeGl = [&asked] {
        ++asked;
        return std::string("llvmpipe");
    };
    auto p = SdlPlatform::Create(o);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->softwareRendering());
    EXPECT_EQ(asked, 0) << "the offscreen driver draws in software without asking";
}

TEST(SdlPlatformTest, LetterboxFollowsTheWindowShape) {
    // The scale is the smaller of 1080/540 = 2 and 960/960 = 1, so the canvas is 540 wide in a
    // 1080 window and each side bar takes (1080 - 540) / 2 = 270.
    auto p = MakePlatform(1080, 960);  // wide: bars left and right
    ASSERT_TRUE(p);
    EXPECT_EQ(p->videoDriver(), "offscreen");
    EXPECT_TRUE(p->softwareRendering());
    EXPECT_EQ(p->canvasSize(), (Vec2{540, 960}));
    EXPECT_FLOAT_EQ(p->scale(), 1);
    EXPECT_EQ(p->WindowToCanvas(270, 0), (Vec2{0, 0}));
    EXPECT_EQ(p->WindowToCanvas(540, 480), (Vec2{270, 480}));
    // Points in the bars are not clamped to the canvas edge: x = 100 gives 100 - 270 = -170, and x
    // = 1000 gives 730, past the canvas width of 540.
    EXPECT_LT(p->WindowToCanvas(100, 480).x, 0);     // left bar
    EXPECT_GT(p->WindowToCanvas(1000, 480).x, 540);  // right bar

    // The width now limits the scale to 540/540 = 1, which leaves (1920 - 960) / 2 = 480 above and
    // below.
    p->SetWindowSize(540, 1920);  // tall: bars above and below
    EXPECT_FLOAT_EQ(p->scale(), 1);
    EXPECT_FLOAT_EQ(p->viewport().offsetY, 480);
    EXPECT_EQ(p->WindowToCanvas(270, 960), (Vec2{270, 480}));
    EXPECT_LT(p->WindowToCanvas(270, 100).y, 0);
    EXPECT_GT(p->WindowToCanvas(270, 1800).y, 960);

    p->SetWindowSize(1080, 1920);  // exactly double
    EXPECT_FLOAT_EQ(p->scale(), 2);
    EXPECT_EQ(p->WindowToCanvas(1080, 1920), (Vec2{540, 960}));
    // The fonts' scale follows the window's scale after a resize.
    EXPECT_FLOAT_EQ(p->fonts().scale(), 2);
}

// The offscreen driver's display is 1024 x 768: a 1080 x 1920 window asked of it opens at the largest
// 9:16 size inside it, placed inside it; a hidden one (screenshots) keeps the size it was asked for.
TEST(SdlPlatformTest, AWindowLargerThanTheDisplayIsFittedInsideIt) {
    UseOffscreenDrivers();
    PlatformOptions o;
    o.windowWidth = 1080;
    o.windowHeight = 1920;
    o.fitToDisplay = true;
    o.vsync = false;
    o.realTime = false;
    std::string error;
    auto p = SdlPlatform::Create(o, &error);
    ASSERT_TRUE(p) << error;
    // The height is the limit: 768 * 9 / 16 = 432, and the canvas scale is then 768 / 960 = 0.8,
    // the same as 432 / 540.
    EXPECT_EQ(p->viewport().windowW, 432);
    EXPECT_EQ(p->viewport().windowH, 768);
    int x = -1, y = -1;
    p->WindowPosition(&x, &y);
    EXPECT_EQ(x, (1024 - 432) / 2);
    EXPECT_EQ(y, 0);
    EXPECT_FLOAT_EQ(p->scale(), 0.8f) << "the canvas fills the window";
    // Assigning straight over p would run Create while the old platform was still alive and
    // destroy the old one only afterwards, so it is released first.
    p.reset();

    // fitToDisplay is still on here, so this shows that hidden overrides it.
    o.hidden = true;
    p = SdlPlatform::Create(o, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->viewport().windowW, 1080);
    EXPECT_EQ(p->viewport().windowH, 1920);
}

// Records what reaches the engine's input handler.
class RecordingHandler : public IInputHandler {
  public:
    void HandleInput(const InputEvent& e) override { events.push_back(e); }
    std::vector<InputEvent> events;
};

TEST(SdlPlatformTest, PumpEventsFeedsTheEngineUntilQuit) {
    auto p = MakePlatform(1080, 960);
    ASSERT_TRUE(p);
    Engine engine;
    RecordingHandler handler;
    engine.SetInputHandler(&handler);

    // Injected positions are in window pixels; the handler sees canvas units. With the 270 pixel
    // left bar and a scale of 1, 370 arrives as 100 and 380 as 110.
    ASSERT_TRUE(p->Inject(ScriptedEvent::Mouse(Kind::MouseDown, 370, 100)));
    ASSERT_TRUE(p->Inject(ScriptedEvent::Mouse(Kind::MouseUp, 380, 110)));
    ASSERT_TRUE(p->Inject(ScriptedEvent::KeyDown("Escape")));
    EXPECT_TRUE(p->PumpEvents(engine));
    // The handler's events and the key state are checked only after a step, once the pumped input
    // has gone through an engine frame.
    engine.Step(1.0f / 60);
    ASSERT_EQ(handler.events.size(), 3u);
    EXPECT_EQ(handler.events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(handler.events[0].position, (Vec2{100, 100}));
    EXPECT_EQ(handler.events[1].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(handler.events[1].position, (Vec2{110, 110}));
    EXPECT_TRUE(engine.GetKeyDown(Key::Back));

    std::string error;
    EXPECT_FALSE(p->Inject(ScriptedEvent::KeyDown("NoSuchKeyAnywhere"), &error));
    EXPECT_NE(error.find("NoSuchKeyAnywhere"), std::string::npos);

    ScriptedEvent quit;
    quit.kind = Kind::Quit;
    ASSERT_TRUE(p->Inject(quit));
    EXPECT_FALSE(p->PumpEvents(engine));
    EXPECT_TRUE(p->quitRequested());
    // No new event was injected, so the false comes from the remembered quit.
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
    // The condition is asked before each frame: it sees 0, 1 and 2, then stops at 3, so it is
    // called four times for three frames.
    p->Run(engine, [&] { return frames++ < 3; });
    EXPECT_EQ(engine.time.frameCount, 3);

    ScriptedEvent quit;
    quit.kind = Kind::Quit;
    ASSERT_TRUE(p->Inject(quit));
    p->Run(engine);  // returns on the quit without another frame
    EXPECT_EQ(engine.time.frameCount, 3);
}

TEST(SdlPlatformTest, ShowFrameDrawsOnlyWhatTheScreenDoesNotShowYet) {
    auto p = MakePlatform(540, 960);
    ASSERT_TRUE(p);
    Engine engine;
    Color colour = Color::Hex(0x204080);
    int draws = 0;
    auto draw = [&](Engine&, IRenderer& r) {
        // The draw callback also runs in a signing pass, which is left out of the count so that
        // draws holds only real drawing.
        if (!static_cast<SdlRenderer&>(r).signing()) ++draws;
        r.FillRect(Affine2{}, {10, 10, 100, 100}, colour);
    };
    EXPECT_TRUE(p->ShowFrame(engine, draw)) << "the first frame is always drawn";
    EXPECT_FALSE(p->ShowFrame(engine, draw));
    // The lambda holds colour by reference, so this changes what the next ShowFrame draws.
    colour = Color::Hex(0x208040);
    EXPECT_TRUE(p->ShowFrame(engine, draw));
    EXPECT_FALSE(p->ShowFrame(engine, draw));
    // The window lost its pixels: drawn again though nothing changed.
    for (ScriptedEvent::Kind kind : {ScriptedEvent::Kind::Exposed, ScriptedEvent::Kind::Resized}) {
        ScriptedEvent e;
        e.kind = kind;
        // The size equals the current window, so the redraw comes from the event itself and not
        // from a changed layout.
        e.x = 540;
        e.y = 960;
        ASSERT_TRUE(p->Inject(e));
        EXPECT_TRUE(p->PumpEvents(engine));
        EXPECT_TRUE(p->ShowFrame(engine, draw)) << static_cast<int>(kind);
        EXPECT_FALSE(p->ShowFrame(engine, draw));
    }
    // Drawn four times: the first frame, the new colour, the exposed window and the resized one.
    // Each is followed by one unchanged call, which makes the four in framesUnchanged.
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(p->framesDrawn(), 4);
    EXPECT_EQ(p->framesUnchanged(), 4);
}

TEST(SdlPlatformTest, RunDrawsAnUnchangedSceneOnce) {
    auto p = MakePlatform(540, 960);
    ASSERT_TRUE(p);
    Engine engine;
    SdlPlatform::RunHooks hooks;
    int after = 0;
    hooks.keepGoing = [&] { return engine.time.frameCount < 120; };
    hooks.afterFrame = [&](Engine&) { ++after; };
    hooks.draw = [](Engine&, IRenderer& r) { r.FillRect(Affine2{}, {0, 0, 50, 50}, Color::White()); };
    p->Run(engine, hooks);
    EXPECT_EQ(engine.time.frameCount, 120);
    // afterFrame runs for every frame, including the 119 that draw nothing new.
    EXPECT_EQ(after, 120);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f / 60);
    EXPECT_EQ(p->framesDrawn(), 1);
}

}  // namespace
}  // namespace engine
