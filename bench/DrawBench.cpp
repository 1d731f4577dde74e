// Drawing one frame of the game scene with SDL's software renderer on the offscreen driver: the cost a
// phone without a GPU path would pay, measured without a display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Files.h"
#include "engine/services/Localization.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "sound/SoundBank.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(KEMET_SOURCE_DIR) / "content";

// The game scene of level 0 a second after its start, on the offscreen driver's software renderer.
struct GameSceneOnScreen {
    engine::Engine e{1};
    engine::MemorySettings settings;
    engine::MemoryFileSystem files;
    engine::ManualClock clock{*engine::DateTime::ParseIso("2026-12-22T10:00:00")};
    engine::NullAudio audio;
    engine::Localization text;
    engine::SpriteLibrary sprites;
    kemet::SoundBank sounds;
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<kemet::GameContent> content;
    std::unique_ptr<kemet::LevelCatalogue> levels;
    engine::UiRenderer ui;
    std::string error;

    GameSceneOnScreen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Log::SetEcho(false);
        engine::PlatformOptions po;
        po.windowWidth = 540;
        po.windowHeight = 960;
        po.hidden = true;
        po.vsync = false;
        platform = engine::SdlPlatform::Create(po, &error);
        if (!platform) return;
        text.LoadDirectory(kContent / "localization");
        e.services = {&clock, &settings, &text, &files, nullptr, &audio};
        sprites.LoadFolder(kContent / "art");
        kemet::GameContentResult loaded = kemet::LoadGameContent(kContent, &text);
        if (!loaded) {
            error = loaded.error;
            platform.reset();
            return;
        }
        content = std::move(loaded.content);
        levels = std::make_unique<kemet::LevelCatalogue>(e, *content);
        kemet::RegisterGameScene(e, *content, sprites, sounds);
        levels->StartNewCampaignLevel(0);
        e.Step(0);
        e.Step(0);
        e.Advance(1.0);
    }
};

void BM_DrawGameScene(benchmark::State& state) {
    GameSceneOnScreen scene;
    if (!scene.platform) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    if (state.range(0) == 0)
        if (engine::Object* bg = scene.e.Find("Background"))
            bg->SetActive(false);  // the cost of the sand alone
    engine::SdlRenderer& r = scene.platform->renderer();
    for (auto _ : state) {
        r.BeginFrame(engine::Color::Black());
        scene.ui.Draw(scene.e, r, &scene.sprites);
        r.EndFrame();
    }
}
BENCHMARK(BM_DrawGameScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// What the window pays for a frame that looks as the last one did: its signature, nothing drawn.
void BM_SignGameScene(benchmark::State& state) {
    GameSceneOnScreen scene;
    if (!scene.platform) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    engine::SdlRenderer& r = scene.platform->renderer();
    for (auto _ : state) {
        r.BeginSignature(engine::Color::Black());
        scene.ui.Draw(scene.e, r, &scene.sprites);
        benchmark::DoNotOptimize(r.EndSignature());
    }
}
BENCHMARK(BM_SignGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
