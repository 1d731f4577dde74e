#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL errors are usually one line already; make sure of it.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// The current context's GL_RENDERER, "" without one.
std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // Looked up at run time, so no GL header or link-time library is needed; a failed lookup or a
    // null answer ends as "".
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = get ? get(kGlRenderer) : nullptr;
    return gl ? reinterpret_cast<const char*>(gl) : "";
}

// "opengl on llvmpipe (LLVM 15.0.6, 256 bits)": which GL does the drawing matters for what it costs.
std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
    std::string name = info.name ? info.name : "unknown";
    // A prefix test: "opengles2" passes as well as "opengl".
    if (name.rfind("opengl", 0) == 0) {
        const std::string gl = CurrentGlRenderer();
        if (!gl.empty()) name += " on " + gl;
    }
    return name;
}

// The renderer chosen through SDL's own hint (SDL_RENDER_DRIVER), "" when none is.
std::string RenderDriverHint() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint ? hint : "";
}

// Returns false so that a caller can report and return in one statement; with a null error pointer
// the text is dropped.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = OneLine(text);
    return false;
}

}  // namespace

// Each step nests in the one it depends on, so a failure skips to the clean-up with an empty name.
// SDL counts subsystem starts: the quit at the end undoes this call's own start and leaves video
// running for anyone who had started it before.
std::string SdlPlatform::GlRendererName() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "";
    std::string name;
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(w)) {
            // Creating the context also made it current, which CurrentGlRenderer relies on.
            name = CurrentGlRenderer();
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

// A case-sensitive substring match. An empty name matches nothing, so an unknown renderer counts
// as hardware.
bool SdlPlatform::IsSoftwareRasteriser(std::string_view gl) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gl.find(cpu) != std::string_view::npos) return true;
    return false;
}

// Both sides shrink by one factor, which keeps the proportions. A 540 x 960 canvas on a 1366 x 728
// desktop is too tall: f = 0.8 * min(2.53, 0.758) = 0.607 and the window is 328 x 582. A desktop
// size of 0 means unknown and leaves the canvas size as it is.
void SdlPlatform::DefaultWindowSize(Vec2 canvas, int desktopW, int desktopH, int* width, int* height) {
    int w = static_cast<int>(std::lround(canvas.x)), h = static_cast<int>(std::lround(canvas.y));
    if (desktopW > 0 && desktopH > 0 && (w > desktopW || h > desktopH)) {
        float f = kDesktopShare * std::min(desktopW / canvas.x, desktopH / canvas.y);
        w = std::max(1, static_cast<int>(std::lround(canvas.x * f)));
        h = std::max(1, static_cast<int>(std::lround(canvas.y * f)));
    }
    *width = w;
    *height = h;
}

bool SdlPlatform::FitWindowToArea(int areaW, int areaH, int* width, int* height) {
    const int w = *width, h = *height;
    if (areaW <= 0 || areaH <= 0 || w <= 0 || h <= 0 || (w <= areaW && h <= areaH)) return false;
    // The shape as its smallest whole ratio (1080 x 1920 is 9:16): whole steps of it keep it exactly,
    // and when a step is small (at most kExactStep points) the fit loses less than one step.
    constexpr int kExactStep = 64;
    const int g = std::gcd(w, h);
    const int a = w / g, b = h / g;
    const int steps = std::min(areaW / a, areaH / b);
    if (steps > 0 && a <= kExactStep && b <= kExactStep) {
        *width = a * steps;
        *height = b * steps;
    } else {
        // An odd shape: as near as whole points allow, never over the area.
        const int64_t wide = static_cast<int64_t>(w) * areaH, tall = static_cast<int64_t>(h) * areaW;
        *width = wide > tall ? areaW : static_cast<int>(static_cast<int64_t>(w) * areaH / h);
        *height = wide > tall ? static_cast<int>(static_cast<int64_t>(h) * areaW / w) : areaH;
    }
    *width = std::max(*width, 1);
    *height = std::max(*height, 1);
    return true;
}

void SdlPlatform::FitToDisplay() {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The title bar and frame count against the area where the system tells them (some do only once the
    // window is on screen, and some never).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int areaW = usable.w - left - right, areaH = usable.h - top - bottom;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int askedW = w, askedH = h;
    if (FitWindowToArea(areaW, areaH, &w, &h)) {
        Log::Info("Window " + std::to_string(askedW) + " x " + std::to_string(askedH) +
                  " is larger than the display's usable " + std::to_string(areaW) + " x " +
                  std::to_string(areaH) + ": opened at " + std::to_string(w) + " x " + std::to_string(h));
        SDL_SetWindowSize(window_, w, h);
        SDL_GetWindowSize(window_, &w, &h);
    }
    // Centred in the usable area rather than on the whole display, so no panel or dock covers it.
    if (w <= areaW && h <= areaH)
        SDL_SetWindowPosition(window_, usable.x + left + (areaW - w) / 2, usable.y + top + (areaH - h) / 2);
}

void SdlPlatform::WindowPosition(int* x, int* y) const {
    SDL_GetWindowPosition(window_, x, y);
}

namespace {

// What the options and the linked SDL must be before anything opens; "" when they will do.
std::string StartFault(const PlatformOptions& options) {
    if (options.canvas.x <= 0 || options.canvas.y <= 0) return "The canvas needs a positive size";
    if (options.windowWidth < 0 || options.windowHeight < 0 ||
        (options.windowWidth == 0) != (options.windowHeight == 0))
        return "A fixed window size needs a positive width and height";
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < SDL_VERSIONNUM(2, 0, 18))
        return "SDL 2.0.18 or later is needed (found " + std::to_string(linked.major) + "." +
               std::to_string(linked.minor) + "." + std::to_string(linked.patch) + ")";
    return "";
}

void SetHints() {
    // Our own loop is the entry point; SDL needs no SDL_main here.
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // One source per pointer: no touches made up from the mouse (mouse events made up from touches
    // are filtered in SdlInput).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Whether to draw in software from the start: asked for, no GPU behind the video driver, the render
// driver hint says so, or the OpenGL probe finds a rasteriser that runs on the CPU anyway.
bool StartsInSoftware(const PlatformOptions& options, bool noGpu) {
    bool software = options.softwareRenderer || noGpu;
    const std::string hint = RenderDriverHint();
    if (!hint.empty()) return software || SDL_strcasecmp(hint.c_str(), "software") == 0;
    if (!software && options.probeGl) {
        const std::string gl = options.probeGl();
        if (SdlPlatform::IsSoftwareRasteriser(gl)) {
            Log::Info("OpenGL here is " + gl + ", drawn by the CPU: SDL's software renderer is cheaper");
            return true;
        }
    }
    return software;
}

SDL_Window* OpenWindow(const PlatformOptions& options) {
    int w = options.windowWidth, h = options.windowHeight;
    if (w == 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        SdlPlatform::DefaultWindowSize(options.canvas, usable.w, usable.h, &w, &h);
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            flags);
}

// An accelerated renderer unless drawing in software, else (or when there is none) SDL's software one,
// which sets *software.
SDL_Renderer* OpenRenderer(SDL_Window* window, const PlatformOptions& options, bool* software) {
    SDL_Renderer* renderer = nullptr;
    if (!*software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, rflags);
        if (!renderer) {
            Log::Warning(OneLine(std::string("No accelerated renderer (") + SDL_GetError() +
                                 "); drawing in software"));
            *software = true;
        }
    }
    if (!renderer) {
        // Otherwise SDL backs the window surface with a GL texture where it can, and on Linux opens a
        // GL context only to ask whether it should: the GL driver loaded for nothing (about 60 MB
        // with llvmpipe).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string* error) {
    if (const std::string fault = StartFault(options); !fault.empty()) {
        Fail(error, fault);
        return nullptr;
    }
    SetHints();

    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->canvas_ = options.canvas;
    p->realTime_ = options.realTime;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("No video device: ") + SDL_GetError());
        return nullptr;
    }
    p->videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    p->videoDriver_ = driver ? driver : "";
    const bool noGpu = p->videoDriver_ == "offscreen" || p->videoDriver_ == "dummy";
    p->waitsForEvents_ = !noGpu;
    p->software_ = StartsInSoftware(options, noGpu);

    p->window_ = OpenWindow(options);
    if (!p->window_) {
        Fail(error, std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    if (options.fitToDisplay && !options.hidden && options.windowWidth > 0) p->FitToDisplay();
    p->sdlRenderer_ = OpenRenderer(p->window_, options, &p->software_);
    if (!p->sdlRenderer_) {
        Fail(error, std::string("No renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (!p->software_ && SDL_GetRendererInfo(p->sdlRenderer_, &info) == 0)
        p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("Window renderer: " + RendererName(p->sdlRenderer_));

    p->fonts_ = std::make_unique<SdlFonts>(options.fonts);
    p->renderer_ = std::make_unique<SdlRenderer>(p->sdlRenderer_, *p->fonts_);
    p->RefreshViewport();
    return p;
}

SdlPlatform::~SdlPlatform() {
    // Textures and fonts go before the renderer and the TTF library they belong to.
    renderer_.reset();
    fonts_.reset();
    // Each handle is tested because Create may drop a half-built object. The renderer goes before
    // the window it draws into.
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Window sizes are in points and output sizes in pixels, and the two differ on high-DPI displays,
// so both are read. SetViewport also resets the clip stack, so this must not be called in the
// middle of drawing.
void SdlPlatform::RefreshViewport() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    viewport_ = CanvasViewport::Fit(canvas_, ww, wh, pw, ph);
    renderer_->SetViewport(viewport_);
}

// Refits at once, without waiting for the resize event, so WindowToCanvas is right straight after
// the call.
void SdlPlatform::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    RefreshViewport();
}

void SdlPlatform::SetTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Drains the whole queue before the engine gets any input. A resize updates viewport_ before the
// next event is converted, so a click queued behind it is mapped with the new size. quit_ is never
// cleared: after one quit, later calls return false too.
bool SdlPlatform::PumpEvents(Engine& engine) {
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.Convert(e, viewport_, events)) {
            case SdlInput::Signal::Quit:
                quit_ = true;
                break;
            case SdlInput::Signal::Resized:
                RefreshViewport();
                redraw_ = true;
                break;
            case SdlInput::Signal::Exposed:
                redraw_ = true;
                break;
            case SdlInput::Signal::RenderReset:
                // The textures' contents are gone, so the caches are emptied and refill as things
                // are drawn. The scene itself has not changed, so without redraw_ its equal
                // signature would skip the drawing.
                renderer_->DropTextures();
                redraw_ = true;
                break;
            case SdlInput::Signal::Background:
                if (onEnterBackground) onEnterBackground();
                break;
            case SdlInput::Signal::None:
                break;
        }
    }
    for (InputEvent& ev : events)
        engine.PushInput(std::move(ev));
    return !quit_;
}

bool SdlPlatform::Inject(const ScriptedEvent& event, std::string* error) {
    SDL_Event e;
    if (!ToSdlEvent(event, &e, error)) return false;
    // Addressed to our window, as the OS's would be.
    Uint32 id = SDL_GetWindowID(window_);
    // The id is a field of the union member that belongs to the event type, so the type decides
    // where it is written.
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            e.tfinger.windowID = id;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.button.windowID = id;
            break;
        case SDL_MOUSEMOTION:
            e.motion.windowID = id;
            break;
        case SDL_MOUSEWHEEL:
            e.wheel.windowID = id;
            break;
        case SDL_KEYDOWN:
            e.key.windowID = id;
            break;
        case SDL_TEXTINPUT:
            e.text.windowID = id;
            break;
        case SDL_WINDOWEVENT:
            e.window.windowID = id;
            break;
        default:
            break;
    }
    // SDL returns 0 when an event filter drops the event and a negative number on error; only 1
    // means queued.
    if (SDL_PushEvent(&e) != 1) return Fail(error, std::string("Event not queued: ") + SDL_GetError());
    return true;
}

namespace {

// The window as the frame loop sees it. Without `sleeps` its wait only notes when to wake.
class WindowHost final : public ILoopHost {
  public:
    WindowHost(SdlPlatform& platform, const SdlPlatform::RunHooks& hooks, bool sleeps = true)
        : platform_(platform), hooks_(hooks), sleeps_(sleeps) {}
    double wakeAt() const { return wakeAt_; }
    double Now() override { return platform_.Now(); }
    bool Pump(Engine& engine) override { return platform_.PumpEvents(engine); }
    bool KeepGoing() override { return !hooks_.keepGoing || hooks_.keepGoing(); }
    void AfterFrame(Engine& engine) override {
        if (hooks_.afterFrame) hooks_.afterFrame(engine);
    }
    bool Show(Engine& engine) override { return hooks_.draw && platform_.ShowFrame(engine, hooks_.draw); }
    void WaitUntil(double deadline) override {
        wakeAt_ = deadline;
        if (sleeps_) platform_.WaitUntil(deadline);
    }

  private:
    SdlPlatform& platform_;
    const SdlPlatform::RunHooks& hooks_;
    bool sleeps_ = true;
    double wakeAt_ = 0;
};

}  // namespace

struct SdlPlatform::Turns::Impl {
    Impl(SdlPlatform& platform, Engine& engine, RunHooks h)
        : hooks(std::move(h)), host(platform, hooks, /*sleeps=*/false), loop(engine, host) {}
    RunHooks hooks;
    WindowHost host;
    FrameLoop loop;
};

SdlPlatform::Turns::Turns(SdlPlatform& platform, Engine& engine, RunHooks hooks)
    : impl_(std::make_unique<Impl>(platform, engine, std::move(hooks))) {}
SdlPlatform::Turns::~Turns() = default;

bool SdlPlatform::Turns::Turn() {
    return impl_->loop.Turn();
}

double SdlPlatform::Turns::wakeAt() const {
    return impl_->host.wakeAt();
}

bool SdlPlatform::InputPending() const {
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// Virtual time moves only in WaitUntil. Real time has an arbitrary start, so only differences mean
// anything.
double SdlPlatform::Now() const {
    if (!realTime_) return virtualNow_;
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitUntil(double deadline) {
    if (!realTime_) {
        // The clock never runs backwards: at 2.0 with a deadline of 1.5 it stays at 2.0.
        virtualNow_ = std::max(virtualNow_, deadline);
        return;
    }
    const double left = deadline - Now();
    if (left <= 0) return;
    // Rounded up: waking a little late costs nothing, the frames due are all run.
    const int ms = static_cast<int>(std::ceil(left * 1000.0));
    // With a null event SDL leaves the event in the queue for PumpEvents. The wait can end before
    // the deadline, so callers must look at the clock again.
    if (waitsForEvents_)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

// draw runs once to be hashed and, if needed, once more for real. It must make the same calls both
// times and advance no state, or the stored signature would not describe what is on the screen.
bool SdlPlatform::ShowFrame(Engine& engine, const std::function<void(Engine&, IRenderer&)>& draw) {
    // Nothing of a minimised window is seen; it is drawn afresh when it comes back.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
        redraw_ = true;
        return false;
    }
    renderer_->BeginSignature(Color::Black());
    draw(engine, *renderer_);
    const uint64_t signature = renderer_->EndSignature();
    // shown_ covers the first frame, when shownSignature_ does not yet stand for a picture.
    if (shown_ && !redraw_ && signature == shownSignature_) {
        ++framesUnchanged_;
        return false;
    }
    renderer_->BeginFrame(Color::Black());
    draw(engine, *renderer_);
    renderer_->EndFrame();
    shown_ = true;
    redraw_ = false;
    shownSignature_ = signature;
    ++framesDrawn_;
    return true;
}

void SdlPlatform::Run(Engine& engine, const RunHooks& hooks) {
    WindowHost host(*this, hooks);
    FrameLoop(engine, host).Run();
}

}  // namespace engine
