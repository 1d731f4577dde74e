#ifdef __EMSCRIPTEN__
#include "app/PageRunner.h"

#include <cstdio>
#include <string>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/LanguageFonts.h"
#include "app/WhereCommand.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "engine/web/BrowserLoop.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/PageLifecycle.h"
#include "engine/web/ScreenKeyboard.h"

namespace kemet {

namespace {

// Everything the page's callbacks reach. It lives on the heap for good: handing the loop to the
// browser unwinds the stack of main.
struct PageGame {
    explicit PageGame(std::unique_ptr<AppServices> s, std::unique_ptr<engine::SdlPlatform> p, uint64_t seed)
        : services(std::move(s)), platform(std::move(p)), engine(seed), events(engine), keyboard(engine) {}
    std::unique_ptr<AppServices> services;
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::Engine engine;
    engine::EventSystem events;
    engine::UiRenderer ui;
    engine::ScreenKeyboard keyboard;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<HeadlessDriver> driver;
    std::unique_ptr<engine::SdlPlatform::Turns> turns;

    // A canvas point in the page's CSS pixels from the canvas's corner (SDL's window points there).
    engine::Vec2 ToPage(engine::Vec2 p) const {
        const engine::CanvasViewport& v = platform->viewport();
        const engine::Vec2 px = v.CanvasToPixels(p);
        return {px.x * v.windowW / v.pixelW, px.y * v.windowH / v.pixelH};
    }
};

}  // namespace

int RunInPage(const Options& options, std::unique_ptr<AppServices> services) {
    engine::PlatformOptions po;
    po.windowWidth = options.windowWidth;
    po.windowHeight = options.windowHeight;
    // The browser's own frame pacing: SDL's present never waits for the display.
    po.vsync = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(po, &error);
    if (!platform) {
        std::fprintf(stderr, "kemet: %s\n", error.c_str());
        return 1;
    }
    auto* game = new PageGame(std::move(services), std::move(platform), options.seed.value_or(0));
    game->engine.SetInputHandler(&game->events);
    FollowLanguage(*game->platform, game->services->localization());
    // No quit: a page has no app to leave, so the menu shows no Quit button.
    game->session = std::make_unique<GameSession>(game->engine, *game->services, std::function<void()>());
    // kemet.state(), kemet.where() and kemet.setting() answer with the headless driver's own commands;
    // only those, which change nothing: the page is played by touch.
    game->driver = std::make_unique<HeadlessDriver>(game->engine, game->services.get());
    AddGameCommands(*game->driver, *game->session);
    AddWhereCommand(*game->driver, game->engine, [game](engine::Vec2 p) { return game->ToPage(p); });
    engine::PageLifecycle::OnAsked([game](const std::string& request) -> std::string {
        const HeadlessDriver::Json r = HeadlessDriver::Json::parse(request, nullptr, false);
        const std::string cmd =
            r.is_object() && r.contains("cmd") && r["cmd"].is_string() ? r["cmd"].get<std::string>() : "";
        if (cmd != "state" && cmd != "where" && cmd != "setting" && cmd != "log")
            return R"({"ok":false,"error":"the page answers only state, where, setting and log"})";
        return game->driver->Handle(request);
    });
    // A hidden page may be ended without another word: what quitting would keep is kept now.
    engine::PageLifecycle::OnHidden([game] { game->session->SaveLevelInPlay(); });
    if (!engine::BrowserStorage::Persistent())
        engine::Log::Warning("This browser keeps no data for the page: progress lasts until it is closed");
    game->session->Begin();

    engine::SdlPlatform::RunHooks hooks;
    hooks.keepGoing = [] { return true; };
    hooks.draw = [game](engine::Engine& e, engine::IRenderer& r) {
        game->ui.Draw(e, r, &game->services->sprites());
    };
    hooks.afterFrame = [game](engine::Engine& e) { game->services->AdvanceClock(e.time.unscaledDeltaTime); };
    game->turns = std::make_unique<engine::SdlPlatform::Turns>(*game->platform, game->engine, hooks);

    engine::BrowserLoopHooks loop;
    loop.now = [game] { return game->platform->Now(); };
    loop.wakeAt = [game] { return game->turns->wakeAt(); };
    loop.inputPending = [game] { return game->platform->InputPending(); };
    loop.turn = [game] { return game->turns->Turn(); };
    loop.afterTurn = [game] {
        const engine::TextInput* field = game->events.FocusedInput();
        float where[4] = {0, 0, 0, 0};
        if (field) {
            const engine::Rect r = engine::CanvasBounds(field->gameObject->WorldMatrix(), field->LocalRect());
            const engine::Vec2 a = game->ToPage({r.x, r.y}), b = game->ToPage({r.x + r.w, r.y + r.h});
            where[0] = a.x;
            where[1] = a.y;
            where[2] = b.x - a.x;
            where[3] = b.y - a.y;
        }
        game->keyboard.Follow(field != nullptr, where);
    };
    engine::RunInBrowser(std::move(loop));
}

}  // namespace kemet
#endif
