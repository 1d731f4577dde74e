// Drawing one frame of the game scene with SDL's software renderer on the offscreen driver: the cost a
// phone without a GPU path would pay, measured without a display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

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

void BM_DrawGameScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetEcho(false);
    engine::PlatformOptions po;
    po.windowWidth = 540;
    po.windowHeight = 960;
    po.hidden = true;
    po.vsync = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(po, &error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine e(1);
    engine::MemorySettings settings;
    engine::MemoryFileSystem files;
    engine::ManualClock clock(*engine::DateTime::ParseIso("2026-12-22T10:00:00"));
    engine::NullAudio audio;
    engine::Localization text;
    text.LoadDirectory(kContent / "localization");
    e.services = {&clock, &settings, &text, &files, nullptr, &audio};
    engine::SpriteLibrary sprites;
    sprites.LoadFolder(kContent / "art");
    kemet::GameContentResult content = kemet::LoadGameContent(kContent, &text);
    if (!content) {
        state.SkipWithError(content.error.c_str());
        return;
    }
    kemet::SoundBank sounds;
    kemet::LevelCatalogue levels(e, *content.content);
    kemet::GameSceneHooks hooks;
    hooks.withStories = false;  // the frame of play, not the loading screen over it
    kemet::RegisterGameScene(e, *content.content, sprites, sounds, hooks);
    levels.StartNewCampaignLevel(0);
    e.Step(0);
    e.Step(0);
    e.Advance(1.0);
    if (state.range(0) == 0)
        if (engine::Object* bg = e.Find("Background")) bg->SetActive(false);  // the cost of the sand alone
    engine::UiRenderer ui;
    engine::SdlRenderer& r = platform->renderer();
    for (auto _ : state) {
        r.BeginFrame(engine::Color::Black());
        ui.Draw(e, r, &sprites);
        r.EndFrame();
    }
}
BENCHMARK(BM_DrawGameScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
