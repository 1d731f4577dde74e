#pragma once
// A game scene around the small board with the save manager, reading and writing the given files,
// its clock set by hand.
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Localization.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "support/BoardFixture.h"

namespace kemet::test {

inline engine::DateTime At(const char* iso) {
    return *engine::DateTime::ParseIso(iso);
}

// Services the scene's engine points at; a base so they outlive the engine.
struct SceneServices {
    engine::ManualClock now{At("2026-12-22T10:00:00")};
    engine::Localization localization;
    SceneServices() {
        localization.LoadSheetText("key,English\ntime.year,year\nsaqqara.name,Saqqara\n", "saves.csv");
    }
};

// A game scene around the small board: hand-over, level, clock, counts, level manager and the save
// manager, all reading and writing the given files. The clock and the level manager are held back so
// only what a test steps moves.
struct SaveScene : SceneServices, Board {
    SceneTransferObject* transfer = nullptr;
    LevelTemplate* level = nullptr;
    TimeSystem* clock = nullptr;
    StatsManager* stats = nullptr;
    LevelManager* levelManager = nullptr;
    SaveManager* saves = nullptr;
    GameManager* game = nullptr;

    SaveScene(int32_t side, engine::IFileSystem& files) : Board(side) {
        engine.services.files = &files;
        engine.services.clock = &now;
        engine.services.localization = &localization;
        transfer = engine.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        level = engine.CreateObject("Level")->AddComponent<LevelTemplate>();
        level->levelID = 0;
        level->levelName = "saqqara.name";
        // Fires and plagues restored from a save stand still for the few frames a test runs.
        level->fireSpreadTimeMax = 1000;
        level->destructionByFireTimeMax = 1000;
        level->plagueSpreadTimeMax = 1000;
        transfer->currentLevelTemplate = level;
        clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        clock->enabled = false;
        stats = engine.CreateObject("StatsManager")->AddComponent<StatsManager>();
        levelManager = engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
        levelManager->enabled = false;
        levelManager->timeSystem = clock;
        levelManager->mapManager = mapManager;
        startUp->levelManager = levelManager;
        startUp->statsManager = stats;
        startUp->timeSystem = clock;
        saves = engine.CreateObject("SaveManager")->AddComponent<SaveManager>();
        // What the tiles see of the game: the counts and the level's disaster timings.
        game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        game->statsManager = stats;
        game->mapManager = mapManager;
        game->timeSystem = clock;
        mapManager->tileGame = game;
    }

    void Step() { engine.Step(1.0f / 60.0f); }
};

}  // namespace kemet::test
