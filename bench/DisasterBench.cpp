// The disaster engine's risk scan over the whole map, run twice a second: on 32 x 32 to 128 x 128
// boards with a building on every third cell, so its cost per cell shows.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/BoardFixture.h"
#include "engine/core/Engine.h"
#include "model/TileType.h"
#include "play/EventManager.h"

using namespace kemet;

namespace {

TileType KindAt(int32_t x, int32_t y) {
    switch ((x * 7 + y) % 9) {
        case 0:
            return TileType::Farm;
        case 3:
            return TileType::House;
        case 6:
            return TileType::Well;
        default:
            return TileType::Plain;
    }
}

void BM_UpdateRisks(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    test::Board board(side, 7);
    board.mapManager->enabled = false;
    board.FillMap(KindAt);
    auto* events = board.engine.CreateObject("EventManager")->AddComponent<EventManager>();
    events->enabled = false;
    // The scene hands the map over; without it the scan returns at once and measures nothing.
    events->mapManager = board.mapManager;
    events->fireBoostingTiles = {TileType::House, TileType::Farm};
    events->floodBoostingTiles = {TileType::Farm};
    events->plagueBoostingTiles = {TileType::House};
    for (auto _ : state) {
        events->UpdateRisks();
        benchmark::DoNotOptimize(events->fireRisk);
    }
    state.SetComplexityN(static_cast<int64_t>(side) * side);
}

}  // namespace

BENCHMARK(BM_UpdateRisks)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
