/*
 * Feeds level start-up known numbers and records what comes out. SetUp checks the shipped content,
 * which is loaded once and shared, then makes the level and the transfer object that points at it.
 * A test may still change the level before StartScene builds and wires the components and runs
 * their start steps. After that it reads the counters, clock, label and map through the fixture's
 * pointers, and the calls made to the game controller and disaster engine through the two
 * recorders.
 */
#pragma once
// A game scene seeded from a level of the tests' own over the shipped tiles and scene settings, built
// in the order the game's scene builder uses, with stand-ins that keep what set-up hands them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/SaveData.h"
#include "play/GameHooks.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"
#include "support/ShippedContent.h"

namespace kemet::test {

// Stand-ins for the game controller and the disaster engine: they keep what set-up hands them.
struct RecordingGoals : GoalsSink {
    // Counts the calls, so a test can tell a goal set once from one set twice or not at all.
    int setGoalCalls = 0;
    int32_t foodGoalSeen = -1;  // read from the template in play at the time of the call
    // Empty until the call comes, which keeps "not called" apart from a count of 0.
    std::optional<int32_t> objectiveWonderTiles;
    // The sink gets no goal as an argument, so the recorder looks it up as a receiver would. With
    // no transfer object or no level in it, foodGoalSeen goes back to -1.
    void SetGoal() override {
        ++setGoalCalls;
        const SceneTransferObject* t = SceneTransferObject::current;
        foodGoalSeen = t && t->currentLevelTemplate ? t->currentLevelTemplate->foodGoal : -1;
    }
    void SetObjectiveWonderTiles(int32_t count) override { objectiveWonderTiles = count; }
};

// Both values stay empty until set-up hands them over, so a missing call is not mistaken for a
// time of 0.
struct RecordingTimers : DisasterTimersSink {
    std::optional<float> maxTime, initialMaxTime;
    void SetDisasterTimes(float max, float initial) override {
        maxTime = max;
        initialMaxTime = initial;
    }
};

// The shipped content the tests read: texts first, then tiles, then scene settings, since each
// later load uses the earlier ones. The localization is declared first because both loaders are
// given its address, and members are destroyed in reverse order.
struct LevelSetupContent {
    engine::Localization localization;
    TileContentResult tiles;
    SceneSettingsResult settings;
    LevelSetupContent() {
        localization.LoadDirectory(kContent / "localization");
        tiles = LoadTileContent(kContent / "tiles", &localization);
        // The settings need the tile catalogue, so they are skipped when the tiles fail. SetUp
        // checks the tiles first and so reports the real cause.
        if (tiles)
            settings = LoadSceneSettings(kContent / "scene" / "game.json", *tiles.catalogue, &localization);
    }
    // Loaded at the first call and kept for the rest of the test run, so the files are not read
    // again for each test.
    static const LevelSetupContent& Get() {
        static const LevelSetupContent content;
        return content;
    }
};

// The menu side (a transfer object and a level template) and a game scene built in the order the
// game's scene builder uses: registry, counters, clock, level manager, then the map.
class LevelSetupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Messages logged by an earlier test must not show up in this one.
        engine::Log::Clear();
        ASSERT_TRUE(content().tiles) << content().tiles.error;
        ASSERT_TRUE(content().settings) << content().settings.error;
        // The services slot takes a non-const pointer, hence the cast. The object is shared by the
        // tests that use this fixture, so nothing may write through it.
        engine.services.localization = const_cast<engine::Localization*>(&content().localization);
        levelObject = engine.CreateObject("level");
        level = levelObject->AddComponent<LevelTemplate>();
        levelObject->dontDestroyOnLoad = true;
        transfer = engine.CreateObject("transfer")->AddComponent<SceneTransferObject>();
        transfer->currentLevelTemplate = level;
        // A level of our own: numbers that cannot be confused with each other.
        level->levelID = 3;
        level->levelName = "memphis.name";
        level->levelObjective = "memphis.objective";
        level->startingYear = 2500;
        level->startingPosition = {4, 4};
        // One equal chance for each map tile in the shipped settings; sizing from the settings
        // keeps the two lists the same length when tiles are added.
        level->tilesChance = std::vector<int32_t>(content().settings.settings->mapTiles.size(), 10);
        // Six different starts, 11 to 16, so two resources swapped in set-up show up as wrong
        // counts.
        level->populationStart = 11;
        level->foodStart = 12;
        level->woodStart = 13;
        level->stoneStart = 14;
        level->goldStart = 15;
        level->faithStart = 16;
        level->foodGoal = 250;
        // The two disaster times differ too, so handing them over in the wrong order shows.
        level->disasterTime = 77;
        level->startDisasterTime = 155;
    }
    static const LevelSetupContent& content() { return LevelSetupContent::Get(); }

    // Creates and wires the scene inside one Build call without stepping the engine, so a test can
    // still adjust components before the first step.
    void BuildGameScene() {
        engine.Build([&] {
            TileManager* tiles = engine.CreateObject("TileManager")->AddComponent<TileManager>();
            content().tiles.catalogue->AssignTo(*tiles);
            stats = engine.CreateObject("StatsManager")->AddComponent<StatsManager>();
            clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
            ConfigureClock(*clock, *content().settings.settings);
            engine::Object* ui = engine.CreateObject("Objective");
            objective = ui->AddComponent<engine::Label>();
            levelManager = engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
            levelManager->objectiveDescription = objective;
            levelManager->timeSystem = clock;
            levelManager->statsManager = stats;
            // The recorders take the places of the game controller and the disaster engine,
            // neither of which is built here.
            levelManager->goals = &goals;
            levelManager->disasterTimers = &timers;
            map = engine.CreateObject("MapManager")->AddComponent<MapManager>();
            ConfigureMapManager(*map, *content().settings.settings, *content().tiles.catalogue);
            map->mapContainer = engine.CreateObject("Map");
            levelManager->mapManager = map;
            auto* startUp = map->gameObject->AddComponent<MapStartUp>();
            startUp->mapManager = map;
            startUp->levelManager = levelManager;
            startUp->statsManager = stats;
            startUp->timeSystem = clock;
        });
    }
    // The step has zero length, so no game time passes between set-up and what the test reads.
    void StartScene() {
        BuildGameScene();
        engine.Step(0.0f);  // start steps only
    }

    // A save that fits the level in levelID but differs in its numbers: counts 51 to 56 against
    // the level's 11 to 16, year 2497 against 2500. A test can so tell which source a value came
    // from. The matrices share one length, 100 cells.
    std::shared_ptr<SaveData> SavedGame() const {
        auto save = std::make_shared<SaveData>();
        const std::size_t cells = 100;
        save->levelID = level->levelID;
        save->timeCyclesCount = 40;
        save->years = 2497;
        save->months = 4;
        save->seconds = 121.5f;
        save->popCount = 51;
        save->foodCount = 52;
        save->woodCount = 53;
        save->stoneCount = 54;
        save->goldCount = 55;
        save->faithCount = 56;
        save->originalTilesMatrix.assign(cells, TileType::Plain);
        save->buildingsMatrix.assign(cells, TileType::Plain);
        // Taken as ten cells to a side, index 44 is 4 * 10 + 4, the level's starting position {4,
        // 4}.
        save->buildingsMatrix[44] = TileType::Camp;
        save->exploredMatrix.assign(cells, true);
        save->fireMatrix.assign(cells, false);
        save->plagueMatrix.assign(cells, false);
        save->timesMatrix.assign(cells, 0.0f);
        return save;
    }

    engine::Engine engine{7};
    // The pointers refer to things created in the engine, and nothing here deletes them. The first
    // three are set by SetUp, the others stay null until BuildGameScene.
    engine::Object* levelObject = nullptr;
    LevelTemplate* level = nullptr;
    SceneTransferObject* transfer = nullptr;
    StatsManager* stats = nullptr;
    TimeSystem* clock = nullptr;
    engine::Label* objective = nullptr;
    LevelManager* levelManager = nullptr;
    MapManager* map = nullptr;
    RecordingGoals goals;
    RecordingTimers timers;
};

}  // namespace kemet::test
