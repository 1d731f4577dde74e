#pragma once
// A board in play for the tile rules: the stub board of BoardFixture plus the managers a tile talks
// to (game controller, stats, the level in play), in-memory settings, and recorders for the HUD and
// the refusal shake. The map manager is switched off so its start step never rebuilds the board the
// test lays out; the engine is stepped by hand.
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "RefusalPrint.h"
#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/TileDisplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/MemorySettings.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/RefusalFeedback.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"

namespace kemet::test {

struct RecordingDisplay : ITileDisplay {
    struct Bar {
        float time = 0;
        float maxTime = 0;
        CurrencyType resource = CurrencyType::ticket;
        int32_t increment = 0;
    };
    int actions = 0;
    std::vector<std::string> names;
    int resourceIndicators = 0;
    int stats = 0;
    std::vector<Bar> bars;
    std::vector<Bar> additionalBars;
    int leaves = 0;

    void DisplayTileActions() override { ++actions; }
    void DisplayTileName(const std::string& n) override { names.push_back(n); }
    void DisplayResourceIndicator() override { ++resourceIndicators; }
    void UpdateStats() override { ++stats; }
    void UpdateResrouceIndicator(float time, float maxTime, CurrencyType resource,
                                 int32_t increment) override {
        bars.push_back({time, maxTime, resource, increment});
    }
    void UpdateResrouceIndicatorAdditional(float time, float maxTime, CurrencyType resource,
                                           int32_t increment) override {
        additionalBars.push_back({time, maxTime, resource, increment});
    }
    void LeaveSelectedTile() override {
        ++leaves;
        if (GameManager::current) GameManager::current->selectedTile = nullptr;
    }
};

struct RecordingRefusal : IRefusalFeedback {
    std::vector<engine::Object*> shaken;
    std::vector<Refusal> reasons;  // one per shake
    std::vector<engine::Object*> explained;
    void Refuse(engine::Object* button, const Refusal& why) override {
        shaken.push_back(button);
        reasons.push_back(why);
    }
    void Explain(engine::Object* near, const Refusal&) override { explained.push_back(near); }
};

struct TileLife {
    engine::MemorySettings settings;  // outlives the engine inside board
    RecordingDisplay display;
    RecordingRefusal refusals;
    Board board;
    GameManager* game = nullptr;
    StatsManager* stats = nullptr;
    LevelTemplate* level = nullptr;
    SceneTransferObject* transfer = nullptr;
    std::vector<int> tutorials;

    explicit TileLife(int32_t side, uint64_t seed = 1234) : board(side, seed) {
        engine::Engine& e = board.engine;
        e.services.settings = &settings;
        board.startUp->enabled = false;
        board.mapManager->tileDisplay = &display;
        board.mapManager->startTutorialDialogue = [this](int32_t n) { tutorials.push_back(n); };
        game = e.CreateObject("GameManager")->AddComponent<GameManager>();
        game->refusalFeedback = &refusals;
        board.mapManager->tileGame = game;
        game->mapManager = board.mapManager;
        for (engine::Object** button :
             {&game->buildButton, &game->exploreButton, &game->chopButton, &game->harvestButton,
              &game->recruitButton, &game->fireButton, &game->butcherButton, &game->cureButton})
            *button = e.CreateObject("Button");
        stats = e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        game->statsManager = stats;
        level = e.CreateObject("Level")->AddComponent<LevelTemplate>();
        level->fireSpreadTimeMax = 4;
        level->destructionByFireTimeMax = 10;
        level->plagueSpreadTimeMax = 5;
        transfer = e.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        transfer->currentLevelTemplate = level;
    }

    TileTemplate& Template(TileType kind) { return board.content.Get(kind); }
    void Fill(TileType kind) { board.FillMap(kind); }
    template <class F>
    void Fill(F kindAt) {
        board.FillMap(kindAt);
    }
    SingleTile* At(int32_t x, int32_t y) const { return board.At(x, y); }
    template <class T>
    T* As(int32_t x, int32_t y) const {
        return dynamic_cast<T*>(board.At(x, y));
    }
    // Replaces one cell by a new tile of that kind, the old tile underneath.
    SingleTile* Put(int32_t x, int32_t y, TileType kind) {
        return MapManager::TileOf(board.mapManager->SwapTile(x, y, board.content[kind], false, true));
    }
    void ExploreAll() {
        for (int32_t x = 0; x < board.mapManager->width; ++x)
            for (int32_t y = 0; y < board.mapManager->height; ++y)
                At(x, y)->ExploreTile();
    }
    // One frame of dt seconds, or frames of dt until `seconds` have passed.
    void Step(float dt = 1.0f / 60.0f) { board.engine.Step(dt); }
    void Run(double seconds, float dt = 0.1f) { board.engine.Advance(seconds, dt); }
    int StoredInt(const std::string& key) const { return settings.GetInt(key, 0); }
    int32_t Disasters() const { return board.mapManager->disasterCount; }
};

}  // namespace kemet::test
