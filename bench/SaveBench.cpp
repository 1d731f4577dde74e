// Saving and loading a game: SaveLevel (record, JSON text, atomic write, log) and LoadLevel (read,
// parse, check against the map) on 10 x 10 and 128 x 128 maps, in memory and on the real disk.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "persistence/SaveManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"

using namespace kemet;
namespace fs = std::filesystem;

namespace {

// A played map of plain templates: terrain, every fifth cell a farm over its plain, some explored,
// fires and timers; the map manager is driven by hand.
struct Scene {
    engine::Engine engine{7};
    // Each template sits at its kind's own number, so templates[ToInt(kind)] finds it without an
    // offset. TileManager is given raw pointers into this array, so a Scene has to stay at the
    // address where it was built.
    std::array<TileTemplate, kLastTileKind + 1> templates{};
    MapManager* map = nullptr;
    SaveManager* saves = nullptr;

    // The engine keeps only a pointer to files, so the caller's file system must outlive the
    // Scene.
    Scene(int32_t side, engine::IFileSystem& files) {
        engine::Log::SetEcho(false);
        engine.services.files = &files;
        for (int32_t k = kFirstTileKind; k <= kLastTileKind; ++k) {
            TileTemplate& t = templates[static_cast<size_t>(k)];
            t.object.name = std::string(TileTypeName(static_cast<TileType>(k)));
            t.tile.tileType = static_cast<TileType>(k);
            t.tile.tileID = k;
        }
        engine.Build([&] {
            TileManager* tiles = engine.CreateObject("TileManager")->AddComponent<TileManager>();
            tiles->PlainGO = &templates[ToInt(TileType::Plain)];
            tiles->ForestGO = &templates[ToInt(TileType::Forest)];
            tiles->WaterGO = &templates[ToInt(TileType::Water)];
            tiles->FarmGO = &templates[ToInt(TileType::Farm)];
            tiles->CampGO = &templates[ToInt(TileType::Camp)];
        });
        auto* transfer = engine.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        auto* level = engine.CreateObject("Level")->AddComponent<LevelTemplate>();
        level->levelID = 3;
        level->levelName = "memphis.name";
        transfer->currentLevelTemplate = level;
        auto* clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        clock->enabled = false;
        clock->years = 1400;
        clock->timeCyclesCount = 250;
        clock->seconds = 750.5f;
        auto* stats = engine.CreateObject("StatsManager")->AddComponent<StatsManager>();
        stats->population = 40;
        stats->food = 310;
        map = engine.CreateObject("MapManager")->AddComponent<MapManager>();
        map->enabled = false;
        map->mapContainer = engine.CreateObject("MapContainer");
        map->width = side;
        map->height = side;
        // The manager is disabled, so the grids are made here by hand: after width and height are
        // set and before the first SwapTile.
        map->CreateGrids();
        const TileType terrain[] = {TileType::Plain, TileType::Forest, TileType::Plain, TileType::Water};
        for (int32_t x = 0; x < side; ++x) {
            for (int32_t y = 0; y < side; ++y) {
                // Cells are numbered with y running fastest: on a side of 10, x = 2, y = 3 gives
                // 23, and 23 % 4 = 3 makes it water.
                const int32_t i = x * side + y;
                map->SwapTile(x, y, &templates[ToInt(terrain[i % 4])], false, false);
                // Both tests hold only at multiples of 20, where the terrain just placed is Plain.
                // A 10 x 10 board gets five farms, at 0, 20, 40, 60 and 80.
                if (i % 4 == 0 && i % 5 == 0)
                    map->SwapTile(x, y, &templates[ToInt(TileType::Farm)], false, true);
                // Fetched after the farm swap, so the state below lands on the tile the cell ends
                // up with.
                SingleTile* t = map->TileAt(x, y);
                t->isExplored = i % 3 != 0;
                // Sets the bare flag without going through CreateFire. Cells 0 and 97 burn on a 10
                // x 10 board, 169 cells on 128 x 128.
                t->isOnFire = i % 97 == 0;
                // Thirteen different timers from 0 to 4.44, so the saved numbers are mostly
                // fractions; cell 20 gets 7 * 0.37 = 2.59.
                t->actionTimer = static_cast<float>(i % 13) * 0.37f;
            }
        }
        saves = engine.CreateObject("SaveManager")->AddComponent<SaveManager>();
    }
};

// Owns one uniquely named folder for the length of a benchmark run. Don't copy it: the first copy
// destroyed would delete the folder the other still uses.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X's in place and creates the folder, so the pattern must be a
        // writable string and path_ is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "kemet-savebench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing, which
        // matters in a destructor; the folder is then simply left behind.
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Every save and load logs its text; the log keeps 10,000 lines, so it is emptied now and then.
void TrimLog(int64_t& n) {
    // The caller holds the count, so each run starts at zero and clears at calls 256, 512 and so
    // on. The clearing falls inside the timed loop, its cost spread over 256 rounds.
    if (++n % 256 == 0) engine::Log::Clear();
}

// The board is built before the timed loop and stays unchanged, so each round saves the same
// state.
void RunSave(benchmark::State& state, engine::IFileSystem& files) {
    Scene scene(static_cast<int32_t>(state.range(0)), files);
    int64_t n = 0;
    for (auto _ : state) {
        if (!scene.saves->SaveLevel()) state.SkipWithError("save failed");
        TrimLog(n);
    }
    // Counts cells, not saves: one save at side 128 is 16,384 items, which makes the rates of both
    // sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void RunLoad(benchmark::State& state, engine::IFileSystem& files) {
    Scene scene(static_cast<int32_t>(state.range(0)), files);
    // Writes the save that the rounds read back, so loading doesn't depend on another benchmark
    // having run. SkipWithError doesn't return, but once it is set here the loop below runs no
    // rounds.
    if (!scene.saves->SaveLevel()) state.SkipWithError("save failed");
    int64_t n = 0;
    for (auto _ : state) {
        std::optional<SaveData> save = scene.saves->LoadLevel(true);
        if (!save) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(save);
        TrimLog(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_SaveLevelMemory(benchmark::State& state) {
    engine::MemoryFileSystem files;
    RunSave(state, files);
}

void BM_SaveLevelDisk(benchmark::State& state) {
    // Declared before files so that it is destroyed after it, once the Scene inside RunSave is
    // gone too.
    TempDir dir;
    engine::DiskFileSystem files(dir.Path() / "data", dir.Path() / "streaming");
    fs::create_directories(dir.Path() / "data");
    RunSave(state, files);
}

void BM_LoadLevelMemory(benchmark::State& state) {
    engine::MemoryFileSystem files;
    RunLoad(state, files);
}

void BM_LoadLevelDisk(benchmark::State& state) {
    TempDir dir;
    engine::DiskFileSystem files(dir.Path() / "data", dir.Path() / "streaming");
    fs::create_directories(dir.Path() / "data");
    RunLoad(state, files);
}

}  // namespace

// Saving in memory and on disk runs the same RunSave on the same boards, so the gap between the
// two at one size is the cost of the file system. The load pair compares the same way.
BENCHMARK(BM_SaveLevelMemory)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLevelDisk)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLevelMemory)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLevelDisk)->Arg(10)->Arg(128)->Unit(benchmark::kMicrosecond);
