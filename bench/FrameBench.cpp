// One frame of a running level: every producer counting down and paying out, fruit regrowing, meadows
// counting, and fires and plagues with their routines alive, on square maps from 10 x 10 (the
// challenge size) to 128 x 128. The cost should grow with the number of cells and nothing else.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "../tests/support/TileLifeFixture.h"
#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FarmTile.h"
#include "board/kinds/ForesterTile.h"
#include "board/kinds/GoldMineTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MeadowTile.h"
#include "board/kinds/ShipTile.h"
#include "board/kinds/StoneMineTile.h"
#include "board/kinds/TempleTile.h"

using namespace kemet;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A level in play: a mix of every producing kind with range bonuses, trees, meadows and wheat, one
// cell in sixteen burning and one in sixteen plagued. Fires and plagues never spread or burn down
// here (their periods are out of reach), so every frame costs the same.
struct RunningLevel : test::TileLife {
    explicit RunningLevel(int32_t side) : TileLife(side, 7) {
        level->fireSpreadTimeMax = 1000000;
        level->destructionByFireTimeMax = 1000000;
        level->plagueSpreadTimeMax = 1000000;
        auto producer = [&](TileType kind, TileTemplate::ComponentFactory component, float cycle) {
            TileTemplate& t = Template(kind);
            t.component = std::move(component);
            t.tile.actionTimerMax = cycle;
            t.tile.populationProduction = t.tile.foodProduction = t.tile.woodProduction = 2;
            t.tile.stoneProduction = t.tile.goldProduction = t.tile.faithProduction = 2;
            t.tile.rangeBonus = 1;
        };
        producer(TileType::Farm, TileTemplate::Of<FarmTile>([](FarmTile& f) { f.isFarm = true; }), 3);
        producer(TileType::Sawmill,
                 TileTemplate::Of<ForesterTile>([](ForesterTile& f) { f.isSawMill = true; }), 4);
        producer(TileType::Workshop,
                 TileTemplate::Of<ForesterTile>([](ForesterTile& f) { f.isWorkShop = true; }), 5);
        producer(TileType::GoldMine, TileTemplate::Of<GoldMineTile>(), 6);
        producer(TileType::StoneWorks,
                 TileTemplate::Of<StoneMineTile>([](StoneMineTile& s) { s.isStonework = true; }), 3);
        producer(TileType::Temple, TileTemplate::Of<TempleTile>(), 4);
        producer(TileType::Ship, TileTemplate::Of<ShipTile>(), 5);
        producer(TileType::Camp, TileTemplate::Of<CampfireTile>(), 6);
        producer(TileType::House, TileTemplate::Of<HouseTile>(), 3);
        Template(TileType::Orchad).tile.actionTimerMax = 2;
        Template(TileType::Orchad).component = TileTemplate::Of<AppleTreeTile>();
        Template(TileType::Meadow).tile.actionTimerMax = 4;
        Template(TileType::Meadow).component = TileTemplate::Of<MeadowTile>();  // grows into nothing here

        static constexpr TileType kPattern[16] = {
            TileType::Farm,     TileType::Wheat,      TileType::Sawmill,  TileType::Forest,
            TileType::House,    TileType::Orchad,     TileType::Workshop, TileType::Meadow,
            TileType::Mountain, TileType::StoneWorks, TileType::Temple,   TileType::Garden,
            TileType::GoldMine, TileType::Ship,       TileType::Camp,     TileType::House,
        };
        Fill([](int32_t x, int32_t y) { return kPattern[(x * 5 + y) % 16]; });
        ExploreAll();
        Step(0);  // start steps
        int32_t n = 0;
        for (int32_t x = 0; x < side; ++x)
            for (int32_t y = 0; y < side; ++y, ++n) {
                SingleTile* t = At(x, y);
                if (n % 16 == 3) t->CreateFire();
                if (n % 16 == 9 && !t->isOnFire) t->CreatePlague();
            }
        stats->population = 1000000;
        stats->food = 1000000;
        game->gameSpeed = 1;
    }
};

void BM_Frame(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    RunningLevel level(side);
    for (auto _ : state) {
        level.Step(kFrame);
        // Keep the counters far from overflow however long the run.
        if (level.stats->food > 1000000000) level.stats->food = 0;
        benchmark::DoNotOptimize(level.stats->food);
    }
    state.SetComplexityN(static_cast<int64_t>(side) * side);
    state.counters["cells"] = static_cast<double>(side) * side;
}

BENCHMARK(BM_Frame)
    ->Arg(10)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A loaded town: every house recounts the villas plus when it starts, all in the same frame.
void BM_TownStart(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TileLife> town;
    for (auto _ : state) {
        state.PauseTiming();
        town.reset();
        town = std::make_unique<test::TileLife>(side);
        for (TileType kind : {TileType::House, TileType::VillaPlus})
            town->Template(kind).component = TileTemplate::Of<HouseTile>();
        town->Fill(
            [](int32_t x, int32_t y) { return (x + y) % 4 == 0 ? TileType::VillaPlus : TileType::House; });
        state.ResumeTiming();
        town->Step(0);
        benchmark::DoNotOptimize(town->stats->villas);
    }
    state.SetComplexityN(static_cast<int64_t>(side) * side);
}

BENCHMARK(BM_TownStart)->Arg(10)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
