// The window's loop on a made-up clock: a level run by the loop, however its wakes fall, goes through
// exactly the frames a 1/60 s stepping by hand goes through, so its clock and counts come out the same.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "engine/core/FrameLoop.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "support/CaseName.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

constexpr double kFrame = engine::FramePacer::kFrameSeconds;

// A host whose clock moves only when the loop sleeps: each wait ends at the deadline plus what the
// case's oversleep says for that wait (negative: input woke it early).
class FakeHost : public engine::ILoopHost {
  public:
    explicit FakeHost(std::function<double(int)> oversleep) : oversleep_(std::move(oversleep)) {}

    double now = 100;       // any start will do
    int64_t stopAfter = 0;  // frames
    int wakes = 0, shows = 0, framesAtShow = 0;
    int64_t frames = 0;
    std::vector<double> frameTimes;

    double Now() override { return now; }
    bool Pump(engine::Engine&) override { return true; }
    bool KeepGoing() override { return frames < stopAfter; }
    void AfterFrame(engine::Engine&) override {
        ++frames;
        frameTimes.push_back(now);
    }
    void Show(engine::Engine&) override {
        ++shows;
        framesAtShow = static_cast<int>(frames);
    }
    void WaitUntil(double deadline) override {
        EXPECT_GT(deadline, now) << "the loop sleeps only until a frame that is not due yet";
        now = std::max(now, deadline + oversleep_(wakes++));
    }

  private:
    std::function<double(int)> oversleep_;
};

struct Wakes {
    const char* name;
    std::function<double(int)> oversleep;
};

void PrintTo(const Wakes& w, std::ostream* os) {
    *os << w.name;
}

// What a level looks like after it ran: the clock, the counts and the cells.
std::string Snapshot() {
    std::string s;
    if (const TimeSystem* t = TimeSystem::current)
        s += std::to_string(t->years) + "/" + std::to_string(t->months) + "/" + std::to_string(t->seconds) +
             "/" + std::to_string(t->timeCyclesCount) + "/" + std::to_string(t->timeCycle) + ";";
    if (const StatsManager* c = StatsManager::current)
        s += std::to_string(c->population) + "," + std::to_string(c->food) + "," + std::to_string(c->wood) +
             ";";
    if (const MapManager* m = MapManager::current)
        for (int32_t x = 0; x < m->width; ++x)
            for (int32_t y = 0; y < m->height; ++y)
                if (const SingleTile* t = m->TileAt(x, y))
                    s += std::to_string(t->tileID) + ":" + std::to_string(t->actionTimer) + " ";
    return s;
}

class FrameLoopTest : public ::testing::TestWithParam<Wakes> {};

// The managers publish `current`, so the two runs take turns rather than live side by side; the same
// seed and content give both the same level.
TEST_P(FrameLoopTest, ALevelGoesThroughTheFramesOfAStepByHand) {
    constexpr int64_t kFrames = 2400;  // 40 s
    FakeHost host(GetParam().oversleep);
    std::string fresh, looped;
    double loopedTime = 0;
    {
        fixtures::GameSceneFixture level;
        ASSERT_TRUE(level.Start(0));
        fresh = Snapshot();
        host.stopAfter = kFrames;
        const double start = host.now;
        engine::FrameLoop(level.e, host).Run();
        looped = Snapshot();
        loopedTime = level.e.time.time;
        // No frame ran before it was due, and none later than the wake after it: the frames keep up.
        ASSERT_EQ(host.frames, kFrames);
        for (size_t k = 0; k < host.frameTimes.size(); ++k) {
            const double due = start + static_cast<double>(k + 1) * kFrame;
            ASSERT_GE(host.frameTimes[k] + 1e-9, due) << "frame " << k;
            ASSERT_LE(host.frameTimes[k], due + 6 * kFrame) << "frame " << k;
        }
    }
    fixtures::GameSceneFixture level;
    ASSERT_TRUE(level.Start(0));
    for (int64_t i = 0; i < host.frames; ++i)
        level.e.Step(static_cast<float>(kFrame));

    EXPECT_NE(looped, fresh) << "40 s of level 0 move its clock and counts";
    EXPECT_EQ(looped, Snapshot());
    EXPECT_EQ(loopedTime, level.e.time.time);
    // Shown after the last frame of a wake that ran frames, never more often than it woke.
    EXPECT_LE(host.shows, host.wakes);
    EXPECT_EQ(host.framesAtShow, host.frames);
}

INSTANTIATE_TEST_SUITE_P(Wakes, FrameLoopTest,
                         ::testing::Values(Wakes{"on time", [](int) { return 0.0; }},
                                           Wakes{"a millisecond late every time", [](int) { return 0.001; }},
                                           Wakes{"woken early by input every third wait",
                                                 [](int i) { return i % 3 == 0 ? -0.008 : 0.0; }},
                                           Wakes{"late by five frames now and then",
                                                 [](int i) { return i % 50 == 0 ? 5 * kFrame : 0.0; }},
                                           Wakes{"a frame and a half late, then on time",
                                                 [](int i) { return i % 2 ? 1.5 * kFrame : 0; }}),
                         test::CaseName<Wakes>);

TEST_F(FrameLoopTest, AStallIsOwedNoLongerThanOneClampedFrame) {
    engine::FramePacer pacer;
    EXPECT_EQ(pacer.Due(10.0), 0);  // the clock starts here
    EXPECT_EQ(pacer.Due(10.0 + kFrame), 1);
    pacer.Ran();
    // Five seconds in a debugger: a third of a second is owed, as one clamped frame owed it.
    const int owed = pacer.Due(15.0 + kFrame);
    EXPECT_EQ(owed, static_cast<int>(std::lround(engine::Time::kMaxDeltaTime / kFrame)));
    for (int i = 0; i < owed; ++i)
        pacer.Ran();
    EXPECT_EQ(pacer.Due(15.0 + kFrame), 0);
    EXPECT_NEAR(pacer.next(), 15.0 + 2 * kFrame, 1e-6);
}

}  // namespace
}  // namespace kemet
