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
    // The picture changes when the level's clock or counts do.
    bool Show(engine::Engine&) override {
        ++shows;
        framesAtShow = static_cast<int>(frames);
        std::string now = Snapshot();
        const bool changed = now != shown_;
        shown_ = std::move(now);
        return changed;
    }
    void WaitUntil(double deadline) override {
        EXPECT_GT(deadline, now) << "the loop sleeps only until a frame that is not due yet";
        now = std::max(now, deadline + oversleep_(wakes++));
    }

  private:
    std::function<double(int)> oversleep_;
    std::string shown_;
};

struct Wakes {
    const char* name;
    std::function<double(int)> oversleep;
};

void PrintTo(const Wakes& w, std::ostream* os) {
    *os << w.name;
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
        // No frame ran before it was due, and none later than the wakes of a still picture allow.
        ASSERT_EQ(host.frames, kFrames);
        for (size_t k = 0; k < host.frameTimes.size(); ++k) {
            const double due = start + static_cast<double>(k + 1) * kFrame;
            ASSERT_GE(host.frameTimes[k] + 1e-9, due) << "frame " << k;
            ASSERT_LE(host.frameTimes[k], due + (engine::FrameLoop::kIdleStride + 6) * kFrame)
                << "frame " << k;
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

// A host on its own clock whose picture changes when the test says so.
struct StillHost : engine::ILoopHost {
    double now = 0;
    int64_t frames = 0, stopAfter = 0;
    int wakesWithFrames = 0;
    bool changing = false;
    double Now() override { return now; }
    bool Pump(engine::Engine&) override { return true; }
    bool KeepGoing() override { return frames < stopAfter; }
    void AfterFrame(engine::Engine&) override { ++frames; }
    bool Show(engine::Engine&) override {
        ++wakesWithFrames;
        return changing;
    }
    void WaitUntil(double deadline) override { now = deadline; }
};

TEST_F(FrameLoopTest, AStillPictureWakesTheLoopEveryFewFramesAndAnythingMovingEveryFrame) {
    engine::Engine e;
    StillHost host;
    engine::FrameLoop loop(e, host);
    auto wakesFor = [&](int64_t frames) {
        host.wakesWithFrames = 0;
        host.stopAfter = host.frames + frames;
        while (loop.Turn()) {
        }
        return host.wakesWithFrames;
    };
    constexpr int kStill = engine::FrameLoop::kStillFrames, kStride = engine::FrameLoop::kIdleStride;
    EXPECT_EQ(wakesFor(kStill), kStill) << "every frame until the picture has stood still";
    EXPECT_EQ(wakesFor(40 * kStride), 40) << "then every few frames, all of them run";
    // The wake that finds the change had been set before it was known: it runs a few frames at once.
    host.changing = true;
    wakesFor(kStride);
    EXPECT_EQ(wakesFor(kStill), kStill) << "a changing picture: every frame";
    host.changing = false;
    wakesFor(kStill + kStride);
    e.tweens().MoveLocalX(e.CreateObject("panel"), 100, 10);
    wakesFor(kStride);
    EXPECT_EQ(wakesFor(kStill), kStill) << "a tween under way: every frame";
    EXPECT_EQ(loop.framesRun(), host.frames);
}

// A host that shows one object: the picture changes when its angle does.
struct AngleHost : StillHost {
    engine::Object* shown = nullptr;
    float angle = 0;
    int wakes = 0, drawn = 0;
    bool Show(engine::Engine&) override {
        ++wakes;
        if (shown->transform.rotationZ == angle) return false;
        angle = shown->transform.rotationZ;
        ++drawn;
        return true;
    }
};

// A wiggle on a still picture, moving every frame or at a rate of its own: a paced one draws and wakes
// only at its steps, and the logic runs the same frames either way.
TEST_F(FrameLoopTest, APacedTweenWakesTheLoopAtItsOwnSteps) {
    struct Case {
        float rate;
        int maxWakes, maxDrawn;
    };
    for (const Case c : {Case{0, 40, 40}, Case{20, 16, 11}}) {
        engine::Engine e;
        AngleHost host;
        host.shown = e.CreateObject("scroll");
        engine::FrameLoop loop(e, host);
        host.stopAfter = 60;  // still by now
        while (loop.Turn()) {
        }
        e.tweens().RotateZ(host.shown, 5, 0.5f).SetRate(c.rate);
        host.wakes = host.drawn = 0;
        host.stopAfter += 40;
        while (loop.Turn()) {
        }
        EXPECT_FLOAT_EQ(host.shown->transform.rotationZ, 5) << "rate " << c.rate;
        EXPECT_GE(host.drawn, c.rate > 0 ? 9 : 29) << "rate " << c.rate;
        EXPECT_LE(host.drawn, c.maxDrawn) << "rate " << c.rate;
        EXPECT_LE(host.wakes, c.maxWakes) << "rate " << c.rate;
        EXPECT_EQ(loop.framesRun(), host.frames) << "rate " << c.rate;
        EXPECT_EQ(host.frames, 100);
    }
}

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
