#pragma once
// The SDL window and the glue between it and the engine: video start-up and shutdown, the renderer,
// fonts and input, and the frame loop. Audio is opened separately (SdlAudio).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;
class IRenderer;

struct PlatformOptions {
    std::string title = "Kemet";
    Vec2 canvas{540, 960};
    // A fixed window size in points (screenshots, tests); 0 x 0 fits the canvas to the desktop.
    int windowWidth = 0;
    int windowHeight = 0;
    // A fixed size larger than the display's usable area is shrunk to fit it, keeping its shape, and
    // the window is placed inside that area (the player's window; a hidden one is on no screen).
    bool fitToDisplay = false;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // Without a GPU driver (offscreen, dummy) the software renderer is used anyway.
    bool softwareRenderer = false;
    // Asked, when nothing above chose the renderer, for the OpenGL renderer this display would give
    // ("llvmpipe (LLVM 15.0.6, 256 bits)", "" when unknown); a software rasteriser there means drawing
    // with SDL's software renderer, which costs a third of the CPU and none of the GL driver's memory.
    std::function<std::string()> probeGl;
    // False: Run's clock jumps to each frame instead of sleeping until it (tests).
    bool realTime = true;
    FontPaths fonts = FontPaths::Debian();
};

class SdlPlatform {
  public:
    static constexpr float kDesktopShare = 0.8f;

    // Null when there is no video device or no window can be made; *error (if given) says why in one line.
    static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options = {},
                                               std::string* error = nullptr);
    // The OpenGL renderer a hidden window on this display gets, "" when there is none. It loads the GL
    // driver into the process for good: a probe runs it in a process of its own.
    static std::string GlRendererName();
    // Mesa's llvmpipe, softpipe and swrast, and SwiftShader: OpenGL drawn by the CPU.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);

    // The canvas size, shrunk to kDesktopShare of the usable desktop when it does not fit on it.
    static void DefaultWindowSize(Vec2 canvas, int desktopW, int desktopH, int* width, int* height);
    // *width x *height shrunk, when it is larger than areaW x areaH, to the largest size inside it with
    // the same shape (exactly, when the shape is a ratio of small whole numbers such as 9:16); left as
    // it is when it fits or the area is unknown (0). True when it was shrunk.
    static bool FitWindowToArea(int areaW, int areaH, int* width, int* height);

    // Called when the system is about to send the app to the background (phones may end it there).
    std::function<void()> onEnterBackground;

    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform();

    // Everything SDL queued since the last call, converted and pushed into the engine. False once the
    // player has asked to quit.
    bool PumpEvents(Engine& engine);
    bool quitRequested() const { return quit_; }
    // Queues an event as if the OS had sent it; the next PumpEvents handles it. False (and *error)
    // when it cannot be made or queued.
    bool Inject(const ScriptedEvent& event, std::string* error = nullptr);
    // What Run does besides stepping the engine.
    struct RunHooks {
        // Checked before each frame: false ends the loop.
        std::function<bool()> keepGoing;
        // After each frame of logic.
        std::function<void(Engine&)> afterFrame;
        // Draws the scene (the platform brackets it with BeginFrame / EndFrame, or with a signature).
        std::function<void(Engine&, IRenderer&)> draw;
    };
    // Frames until quit, or until keepGoing says stop, paced as FrameLoop paces them: frames of 1/60 s of
    // logic as they fall due, drawn only when the picture changed, and between them a sleep until the
    // next frame or input.
    void Run(Engine& engine, const RunHooks& hooks);
    void Run(Engine& engine, const std::function<bool()>& keepGoing = {}) {
        RunHooks hooks;
        hooks.keepGoing = keepGoing;
        Run(engine, hooks);
    }

    // The same frames for a host that owns the loop (a browser page, which calls back once a display
    // frame and must never be kept waiting): one wake of the loop per Turn, with no sleep after it.
    // wakeAt() is when the loop would have woken next; a host may skip its calls until then unless
    // InputPending(). Keeps the hooks it is given.
    class Turns {
      public:
        Turns(SdlPlatform& platform, Engine& engine, RunHooks hooks);
        ~Turns();
        Turns(const Turns&) = delete;
        Turns& operator=(const Turns&) = delete;
        // False once the player quit or keepGoing said stop.
        bool Turn();
        double wakeAt() const;

      private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };
    // Input queued and not yet pumped into the engine.
    bool InputPending() const;

    // The frame's signature, and the frame drawn and presented only when it differs from the one on the
    // screen (or the screen lost it: a resize, an expose, a device reset). True when it was drawn.
    bool ShowFrame(Engine& engine, const std::function<void(Engine&, IRenderer&)>& draw);
    // Frames ShowFrame drew, and those it found unchanged.
    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t framesUnchanged() const { return framesUnchanged_; }
    // Seconds on a steady clock, and a sleep until such a time that input cuts short.
    double Now() const;
    void WaitUntil(double deadline);

    Vec2 WindowToCanvas(float x, float y) const { return viewport_.WindowToCanvas(x, y); }
    Vec2 canvasSize() const { return viewport_.canvas; }
    float scale() const { return viewport_.scale; }
    const CanvasViewport& viewport() const { return viewport_; }

    // Resizes the window (points) and refits the canvas.
    void SetWindowSize(int width, int height);
    // Where the window's content lies on the desktop, in points.
    void WindowPosition(int* x, int* y) const;
    // Re-reads the window and drawable sizes; PumpEvents calls it on resize events.
    void RefreshViewport();
    // Text input on or off (the on-screen keyboard on phones).
    void SetTextInput(bool on);

    SdlRenderer& renderer() { return *renderer_; }
    SdlFonts& fonts() { return *fonts_; }
    SdlInput& input() { return input_; }
    bool SaveScreenshot(const std::string& pngPath, std::string* error = nullptr) {
        return renderer_->SaveScreenshot(pngPath, error);
    }
    const std::string& videoDriver() const { return videoDriver_; }
    bool softwareRendering() const { return software_; }

  private:
    SdlPlatform() = default;
    // Shrinks and places a window that does not fit the usable area of its display, decorations
    // counted where the system tells them.
    void FitToDisplay();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    CanvasViewport viewport_;
    Vec2 canvas_{540, 960};
    std::string videoDriver_;
    bool software_ = false;
    bool vsync_ = false;
    // Offscreen and dummy windows get no events to wake on: plain sleeps there.
    bool waitsForEvents_ = true;
    bool realTime_ = true;
    double virtualNow_ = 0;
    bool quit_ = false;
    bool redraw_ = true;
    bool shown_ = false;
    uint64_t shownSignature_ = 0;
    int64_t framesDrawn_ = 0;
    int64_t framesUnchanged_ = 0;
    bool videoStarted_ = false;
};

}  // namespace engine
