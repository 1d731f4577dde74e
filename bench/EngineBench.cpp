// Engine hot paths: a frame over many idle components, and the routine scheduler under load.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Idle : Component {
    void Update(float) override {}
};

struct Host : Component {};
struct Passive : Component {};  // no Update of its own: data holders such as most tiles' parts

Routine WaitLong(double seconds) {
    for (;;)
        co_await Wait{seconds};
}

Routine Tick(int64_t* n) {
    for (;;) {
        ++*n;
        co_await Wait{0};
    }
}

}  // namespace

// One frame of a scene holding 16,384 idle components.
static void BM_FrameIdleComponents(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        e.CreateObject("o")->AddComponent<Idle>();
    e.Step(1 / 60.f);
    for (auto _ : state)
        e.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

// The same frame when the components do not override Update at all.
static void BM_FramePassiveComponents(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        e.CreateObject("o")->AddComponent<Passive>();
    e.Step(1 / 60.f);
    for (auto _ : state)
        e.Step(1 / 60.f);
}
BENCHMARK(BM_FramePassiveComponents)->Arg(16384)->Unit(benchmark::kMicrosecond);

// One due routine resumed per frame while `range` others wait far in the future: the cost must not
// grow with the number waiting.
static void BM_ResumeOneAmongWaiting(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Host* h = e.CreateObject("host")->AddComponent<Host>();
    const int waiting = static_cast<int>(state.range(0));
    for (int i = 0; i < waiting; ++i)
        h->StartRoutine(WaitLong(1e9));
    int64_t ticks = 0;
    h->StartRoutine(Tick(&ticks));
    for (auto _ : state)
        e.scheduler().Resume(e.time.time);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_ResumeOneAmongWaiting)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

// Starting and finishing a short routine: the per-routine overhead of the coroutine frame and scheduler.
static void BM_StartAndFinishRoutine(benchmark::State& state) {
    Engine e;
    Host* h = e.CreateObject("host")->AddComponent<Host>();
    for (auto _ : state) {
        h->StartRoutine(WaitLong(0.0));
        e.scheduler().Resume(e.time.time);
        h->StopAllRoutines();
    }
}
BENCHMARK(BM_StartAndFinishRoutine)->Unit(benchmark::kNanosecond);
