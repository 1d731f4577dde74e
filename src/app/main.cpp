// kemet: the game. A window by default; --headless for the line-driven mode without one.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "app/WhereCommand.h"
#ifdef __EMSCRIPTEN__
#include "app/PageRunner.h"
#else
#include "app/GlProbe.h"
#endif
#include "app/StopSignals.h"
#include "app/WindowRunner.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kemet::ParseResult parsed = kemet::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fputs(engine::CommandLine::RefusalLine("kemet", parsed.error).c_str(), stderr);
        return 2;
    }
    const kemet::Options& options = parsed.options;
    if (options.help) {
        std::fputs(kemet::UsageText().c_str(), stdout);
        return 0;
    }

#ifndef __EMSCRIPTEN__
    // Before anything else is loaded: the window's process asks this one, and only this, to load GL.
    // Its answer is out once it is printed; unloading the GL driver at exit (tens of milliseconds
    // with a software rasteriser's LLVM) is left to the system.
    if (options.probeGl) std::_Exit(kemet::PrintGlRenderer());
#endif

    kemet::InstallStopSignals();
    // The log keeps every line for the driver's "log" command; stderr gets only what needs a look.
    engine::Log::SetEchoLevel(options.verbose ? engine::Log::Level::kInfo : engine::Log::Level::kWarning);

#ifndef __EMSCRIPTEN__
    // Asked while the content loads: the answer is in by the time the window opens.
    kemet::GlProbe glProbe;
    if (!options.headless) glProbe.Start();
#endif

    std::string error;
    auto services = kemet::AppServices::Create(options, /*withSound=*/!options.headless, &error);
    if (!services) {
        std::fprintf(stderr, "kemet: %s\n", error.c_str());
        return 1;
    }
    if (options.headless) {
        engine::Engine engine(options.seed.value_or(0));
        kemet::HeadlessDriver driver(engine, services.get());
        kemet::GameSession session(engine, *services, [&driver] { driver.RequestQuit(); });
        kemet::AddGameCommands(driver, session);
        kemet::AddWhereCommand(driver, engine);
        session.Begin();
        const int code = driver.Run(std::cin, std::cout);
        // A stop signal ends the input early: the level in play is kept as quitting keeps it.
        if (kemet::StopRequested()) session.SaveLevelInPlay();
        return code;
    }
#ifdef __EMSCRIPTEN__
    // A page draws through the browser's WebGL: there is no OpenGL driver of this machine to ask about.
    try {
        return kemet::RunInPage(options, std::move(services));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kemet: stopped: %s\n", e.what());
        throw;
    }
#else
    return kemet::RunWindowed(options, *services, glProbe);
#endif
}
