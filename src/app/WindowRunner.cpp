#include "app/WindowRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/GlProbe.h"
#include "app/HeadlessDriver.h"
#include "app/LanguageFonts.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/GameScene.h"

namespace kemet {

namespace {

// Runs a script's commands against the real window; its screenshots are of the window itself.
int RunScript(const std::string& file, GameSession& session, engine::SdlPlatform& platform,
              engine::UiRenderer& ui) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "kemet: cannot read the script %s\n", file.c_str());
        return 2;
    }
    HeadlessDriver driver(session.engine(), &session.services());
    AddGameCommands(driver, session);
    driver.Add("screenshot",
               [&](const HeadlessDriver::Json& req, HeadlessDriver::Json& reply) -> std::string {
                   auto it = req.find("path");
                   if (it == req.end() || !it->is_string()) return "missing \"path\"";
                   engine::SdlRenderer& r = platform.renderer();
                   r.BeginFrame(engine::Color::Black());
                   ui.Draw(session.engine(), r, &session.services().sprites());
                   std::string why;
                   bool ok = platform.SaveScreenshot(it->get<std::string>(), &why);
                   r.EndFrame();
                   if (!ok) return "screenshot failed: " + why;
                   reply["path"] = it->get<std::string>();
                   return "";
               });
    return driver.Run(in, std::cout);
}

}  // namespace

int RunWindowed(const Options& options, AppServices& services, GlProbe& glProbe) {
    engine::PlatformOptions po;
    po.windowWidth = options.windowWidth;
    po.windowHeight = options.windowHeight;
    po.hidden = (options.screenshot.has_value() || options.script.has_value()) && options.windowWidth > 0;
    // A --window larger than the screen would open partly off it; a hidden one keeps its exact size.
    po.fitToDisplay = true;
    glProbe.RememberIn(&services.files(), "cache/gl-renderer.txt");
    po.probeGl = [&glProbe] { return glProbe.Result(); };
    std::string error;
    auto platform = engine::SdlPlatform::Create(po, &error);
    if (!platform) {
        std::fprintf(stderr, "kemet: %s (no display? try --headless, or SDL_VIDEODRIVER=offscreen)\n",
                     error.c_str());
        return 1;
    }

    const int languageListener = FollowLanguage(*platform, services.localization());
    engine::Engine engine(options.seed.value_or(0));
    engine::EventSystem events(engine);
    engine.SetInputHandler(&events);
    engine::UiRenderer ui;

    bool quit = false;
    GameSession session(engine, services, [&quit] { quit = true; });

    int frames = 0;
    bool shotFailed = false;
    engine::SdlPlatform::RunHooks hooks;
    hooks.keepGoing = [&] { return !quit && !StopRequested(); };
    hooks.draw = [&](engine::Engine& e, engine::IRenderer& r) { ui.Draw(e, r, &services.sprites()); };
    hooks.afterFrame = [&](engine::Engine& e) {
        services.AdvanceClock(e.time.unscaledDeltaTime);
        if (!options.screenshot || ++frames != options.frames) return;
        // Drawn here, whether the picture changed or not: after a present the back buffer is undefined.
        engine::SdlRenderer& r = platform->renderer();
        r.BeginFrame(engine::Color::Black());
        hooks.draw(e, r);
        std::string why;
        if (!platform->SaveScreenshot(*options.screenshot, &why)) {
            std::fprintf(stderr, "kemet: screenshot failed: %s\n", why.c_str());
            shotFailed = true;
        }
        r.EndFrame();
        quit = true;
    };
    session.Begin();
    if (options.continueGame) {
        // Nothing to continue is no reason to stop: the menu is where a player goes on from.
        if (!session.ContinueCampaign(&error))
            std::fprintf(stderr, "kemet: nothing to continue (%s); the menu opens\n", error.c_str());
    } else if (options.level) {
        if (!session.StartCampaignLevel(*options.level, &error)) {
            std::fprintf(stderr, "kemet: %s\n", error.c_str());
            return 2;
        }
    }
    if (options.script) {
        // The chosen level loads at the end of a frame and finishes its map 0.1 s later.
        engine.Step(0);
        engine.Step(0);
        engine.Advance(0.15);
        return RunScript(*options.script, session, *platform, ui);
    }
    // Going to the background may be the last the app hears before the system ends it.
    platform->onEnterBackground = [&session] { session.SaveLevelInPlay(); };
    platform->Run(engine, hooks);
    glProbe.Finish();
    engine::Log::Info("Window: " + std::to_string(engine.time.frameCount) + " frames, " +
                      std::to_string(platform->framesDrawn()) + " drawn");
    // Closed by the window or the system, not by the game's own quit: the level in play is kept.
    if (!quit || StopRequested()) session.SaveLevelInPlay();
    services.localization().RemoveLanguageListener(languageListener);
    return shotFailed ? 1 : 0;
}

}  // namespace kemet
