// Building the board: a new map drawn from the chances, and a saved map rebuilt with its finishing
// routines, on 10 x 10 (the challenge size) and 128 x 128 maps of synthetic content.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "model/SaveData.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"

using namespace kemet;

namespace {

// 41 plain templates, a registry, a hand-over and a level; the map manager is driven by hand.
struct Scene {
    engine::Engine engine{42};
    std::array<TileTemplate, kLastTileKind + 1> templates{};
    MapManager* map = nullptr;
    MapStartUp* startUp = nullptr;
    engine::Object* container = nullptr;
    SceneTransferObject* transfer = nullptr;
    LevelTemplate* level = nullptr;

    explicit Scene(int32_t side) {
        engine::Log::SetEcho(false);
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
            TileTemplate& t = templates[static_cast<size_t>(k)];
            t.object.name = std::string(TileTypeName(static_cast<TileType>(k)));
            t.tile.tileType = static_cast<TileType>(k);
            t.tile.tileID = k;
            t.tile.tileSprite = t.object.name;
        }
        engine.Build([&] {
            TileManager* tiles = engine.CreateObject("TileManager")->AddComponent<TileManager>();
            tiles->PlainGO = &templates[1];
            tiles->ForestGO = &templates[3];
            tiles->MeadowGO = &templates[4];
            tiles->WaterGO = &templates[8];
            tiles->CampGO = &templates[14];
            tiles->FarmGO = &templates[9];
        });
        transfer = engine.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        level = engine.CreateObject("Level")->AddComponent<LevelTemplate>();
        transfer->currentLevelTemplate = level;
        level->tilesChance = {side * side / 2 + 1, side * side / 2 + 1, side};
        level->startingPosition = {side / 2, side / 2};
        container = engine.CreateObject("MapContainer");
        map = engine.CreateObject("MapManager")->AddComponent<MapManager>();
        startUp = map->gameObject->AddComponent<MapStartUp>();
        startUp->enabled = false;  // no start step: the benchmark calls the builders itself
        startUp->mapManager = map;
        map->mapContainer = container;
        map->width = side;
        map->height = side;
        map->mapTiles = {&templates[1], &templates[3], &templates[8]};
        map->tilesChance = {0, 0, 0};
        map->mainBuildingTemplate = &templates[14];
        map->meadowTemplate = &templates[4];
        map->fogOfWars = {"fog0", "fog1", "fog2", "fog3"};
        LevelManager* lm = engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
        lm->enabled = false;
        lm->mapManager = map;
        startUp->levelManager = lm;
    }

    void ClearMap() {
        while (container->childCount() > 0)
            engine.DestroyImmediate(container->GetChild(0));
        engine.Step(0.0f);
    }
};

SaveData MakeSave(int32_t side) {
    SaveData s;
    const size_t n = static_cast<size_t>(side) * static_cast<size_t>(side);
    s.years = 1000;
    s.originalTilesMatrix.resize(n);
    s.buildingsMatrix.resize(n);
    s.exploredMatrix.resize(n);
    s.fireMatrix.assign(n, false);
    s.plagueMatrix.assign(n, false);
    s.timesMatrix.assign(n, 1.5f);
    for (size_t i = 0; i < n; ++i) {
        // A mix of own-underlying terrain, farms on plains and forests with nothing underneath.
        switch (i % 3) {
            case 0:
                s.originalTilesMatrix[i] = TileType::Plain;
                s.buildingsMatrix[i] = TileType::Plain;
                break;
            case 1:
                s.originalTilesMatrix[i] = TileType::Plain;
                s.buildingsMatrix[i] = TileType::Farm;
                break;
            default:
                s.originalTilesMatrix[i] = TileType::None;
                s.buildingsMatrix[i] = TileType::Forest;
                break;
        }
        s.exploredMatrix[i] = i % 2 == 0;
    }
    return s;
}

}  // namespace

static void BM_GenerateNewMap(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    Scene scene(side);
    for (auto _ : state) {
        scene.startUp->GenerateNewMap();
        state.PauseTiming();
        scene.startUp->StopAllRoutines();
        scene.ClearMap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_GenerateNewMap)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);

// LoadMap clears the previous map itself; one frame of 0.11 s runs the finishing routines.
static void BM_LoadMap(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    Scene scene(side);
    scene.transfer->savedGame = std::make_shared<SaveData>(MakeSave(side));
    const SaveData& save = *scene.transfer->savedGame;
    for (auto _ : state) {
        scene.startUp->LoadMap(save);
        scene.engine.Step(0.11f);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_LoadMap)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);

// What continuing a saved game waits for: the load onto the fresh scene's empty map (BM_LoadMap above
// also tears down the map it loaded before, 16,384 tiles at 128 x 128). The scene is built and
// destroyed outside the timing.
static void BM_LoadMapFresh(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    const auto save = std::make_shared<SaveData>(MakeSave(side));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(side);
        scene->transfer->savedGame = save;
        state.ResumeTiming();
        scene->startUp->LoadMap(*save);
        scene->engine.Step(0.11f);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_LoadMapFresh)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond)->Iterations(40);
