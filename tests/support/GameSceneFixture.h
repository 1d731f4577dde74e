#pragma once
// A game scene built from the real content with in-memory services: what the window and the headless
// mode run, without either.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Localization.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/SpriteLibrary.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "sound/SoundBank.h"

namespace kemet::fixtures {

inline const std::filesystem::path kContentDir = std::filesystem::path(KEMET_SOURCE_DIR) / "content";

struct GameSceneFixture {
    engine::Engine e;
    engine::MemorySettings settings;
    engine::MemoryFileSystem files;
    engine::ManualClock clock{*engine::DateTime::ParseIso("2026-12-22T10:00:00")};
    engine::NullAudio audio;
    engine::Localization text;
    std::unique_ptr<GameContent> content;
    engine::SpriteLibrary sprites;
    SoundBank sounds;
    std::unique_ptr<LevelCatalogue> levels;

    // Without stories by default: the tests that build on this fixture were written before levels had
    // a loading screen and a story holding the clock.
    // contentDir: another content folder than the shipped one (a copy with its layouts changed).
    explicit GameSceneFixture(uint64_t seed = 2027, bool stories = false,
                              const std::filesystem::path& contentDir = kContentDir)
        : e(seed) {
        engine::Log::SetEcho(false);
        EXPECT_TRUE(text.LoadDirectory(contentDir / "localization"));
        e.services = {&clock, &settings, &text, &files, nullptr, &audio};
        GameContentResult loaded = LoadGameContent(contentDir, &text);
        EXPECT_TRUE(loaded) << loaded.error;
        content = std::move(loaded.content);
        levels = std::make_unique<LevelCatalogue>(e, *content);
        GameSceneHooks hooks;
        hooks.withStories = stories;
        RegisterGameScene(e, *content, sprites, sounds, hooks);
        // The menu side the game scene returns to.
        e.RegisterScene("MenuScene", [](engine::Engine&) {});
    }

    // Starts a campaign region as the menu does and lets its map finish.
    bool Start(int32_t level) {
        if (!levels->StartNewCampaignLevel(level)) return false;
        e.Step(0);
        e.Step(0);
        e.Advance(0.15);
        return true;
    }
};

}  // namespace kemet::fixtures
