#include "app/WindowRunner.h"

#include <cstdio>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/UiRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

namespace kemet {

int RunWindowed(const Options& options, AppServices& services) {
    engine::PlatformOptions po;
    po.windowWidth = options.windowWidth;
    po.windowHeight = options.windowHeight;
    po.hidden = options.screenshot.has_value() && options.windowWidth > 0;
    std::string error;
    auto platform = engine::SdlPlatform::Create(po, &error);
    if (!platform) {
        std::fprintf(stderr, "kemet: %s (no display? try --headless, or SDL_VIDEODRIVER=offscreen)\n",
                     error.c_str());
        return 1;
    }

    engine::Engine engine(options.seed.value_or(0));
    engine::EventSystem events(engine);
    engine.SetInputHandler(&events);
    engine::UiRenderer ui;

    bool quit = false;
    GameSession session(engine, services, [&quit] { quit = true; });

    int frames = 0;
    bool shotFailed = false;
    engine.SetDrawHook([&](engine::Engine& e) {
        services.AdvanceClock(e.time.unscaledDeltaTime);
        engine::SdlRenderer& r = platform->renderer();
        r.BeginFrame(engine::Color::Black());
        ui.Draw(e, r, &services.sprites());
        ++frames;
        if (options.screenshot && frames == options.frames) {
            std::string why;
            if (!platform->SaveScreenshot(*options.screenshot, &why)) {
                std::fprintf(stderr, "kemet: screenshot failed: %s\n", why.c_str());
                shotFailed = true;
            }
            quit = true;
        }
        r.EndFrame();
    });
    session.Begin();
    if (options.level && !session.levels().StartNewCampaignLevel(*options.level)) {
        std::fprintf(stderr, "kemet: no campaign level %d\n", *options.level);
        return 2;
    }
    platform->Run(engine, [&] { return !quit; });
    return shotFailed ? 1 : 0;
}

}  // namespace kemet
