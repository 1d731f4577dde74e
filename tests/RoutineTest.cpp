// Timed routines: ordering, scaled waits, freezing, nesting, stopping, polling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A component with nothing of its own. Routines are started and stopped through a component, which
// ties them to that component's object, so the tests need one to act on.
struct Host : Component {};

// The tag is taken by value so that the coroutine frame keeps its own copy: callers pass
// temporaries, which are gone before the wait ends. The vector is held by pointer and must outlive
// the routine.
Routine Append(std::vector<std::string>* out, std::string tag, double seconds) {
    co_await Wait{seconds};
    out->push_back(tag);
}

// Records the engine's clock after each wait, so a test sees both how many waits ended and at what
// game time.
Routine Ticker(std::vector<double>* stamps, Engine* e, double every, int times) {
    for (int i = 0; i < times; ++i) {
        co_await Wait{every};
        stamps->push_back(e->time.time);
    }
}

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine{7};
    Host* host = nullptr;
    std::vector<std::string> out;
    void SetUp() override {
        Log::SetEcho(false);
        host = engine.CreateObject("host")->AddComponent<Host>();
    }
};

}  // namespace

TEST_F(RoutineTest, SameDueTimeResumesInStartOrder) {
    // Map loading starts several 0.1 s routines in a row and relies on their order.
    for (int i = 0; i < 5; ++i)
        host->StartRoutine(Append(&out, "r" + std::to_string(i), 0.1));
    // Started last but due first, at 0.05 s against 0.1 s: due time decides the order, and start
    // order settles only the ties.
    host->StartRoutine(Append(&out, "early", 0.05));
    engine.Advance(0.2, 0.05f);
    EXPECT_EQ(out, (std::vector<std::string>{"early", "r0", "r1", "r2", "r3", "r4"}));
}

TEST_F(RoutineTest, EarlierDueTimeWinsWithinOneFrame) {
    // The later one is started first, so resuming in start order would give the wrong result.
    host->StartRoutine(Append(&out, "late", 0.09));
    host->StartRoutine(Append(&out, "soon", 0.01));
    engine.Step(0.1f);  // both due in the same frame
    EXPECT_EQ(out, (std::vector<std::string>{"soon", "late"}));
}

TEST_F(RoutineTest, RunsImmediatelyUntilTheFirstWait) {
    // The vector comes in as a parameter, not a capture, because parameters are copied into the
    // coroutine frame while captures stay in the lambda object.
    auto body = [](std::vector<std::string>* o) -> Routine {
        o->push_back("before");
        co_await Wait{1};
        o->push_back("after");
    };
    // No frame has run when the list is checked, so "before" must come from StartRoutine itself.
    host->StartRoutine(body(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, WaitsCountScaledTime) {
    std::vector<double> stamps;
    host->StartRoutine(Ticker(&stamps, &engine, 0.5, 3));
    // No time has passed since the start, so the whole wait runs at half speed. One real second
    // gives 0.5 s of game time: the first tick at 0.5 is reached, the second at 1.0 is not.
    engine.time.timeScale = 0.5f;
    engine.Advance(1.0, 0.1f);  // 0.5 s of scaled time
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_NEAR(stamps[0], 0.5, 1e-6);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsAndTweens) {
    host->StartRoutine(Append(&out, "done", 0.3));
    Object* o = engine.CreateObject("moving");
    engine.tweens().MoveLocalX(o, 100, 1.0f);
    engine.Step(0.1f);
    // Taken after one step, while the one-second move is under way, so a tween that kept running
    // would change it.
    float xBefore = o->transform.localPosition.x;
    engine.time.timeScale = 0;
    engine.Advance(5.0, 0.1f);
    EXPECT_TRUE(out.empty());
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, xBefore);
    engine.time.timeScale = 1;
    // Game time goes from 0.1 to 0.35 s, past the 0.3 s wait. The five frozen seconds in between
    // count for nothing.
    engine.Advance(0.25, 0.05f);
    EXPECT_EQ(out, (std::vector<std::string>{"done"}));
}

// The count is 1 from the start itself, then one more for each of the two steps, giving 3. If a
// zero wait resumed within the same frame, this endless loop would never let the step return.
TEST_F(RoutineTest, ZeroWaitResumesNextFrameNotTheSameOne) {
    auto loop = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await Wait{0};
        }
    };
    int n = 0;
    host->StartRoutine(loop(&n));
    EXPECT_EQ(n, 1);
    engine.Step(0.01f);
    engine.Step(0.01f);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, StoppedWithTheirObjectAndByStopAll) {
    host->StartRoutine(Append(&out, "a", 0.1));
    Object* other = engine.CreateObject("other");
    auto* h2 = other->AddComponent<Host>();
    h2->StartRoutine(Append(&out, "b", 0.1));
    h2->StartRoutine(Append(&out, "c", 0.1));
    EXPECT_EQ(engine.scheduler().Count(), 3u);
    // Ends b and c with their object and leaves a. The count is read after a step, so the test
    // holds whether the routines go at once or during the frame.
    engine.Destroy(other);
    engine.Step(0.01f);
    EXPECT_EQ(engine.scheduler().Count(), 1u);
    host->StopAllRoutines();
    // Runs well past the 0.1 s due time, so a routine that was dropped from the count but still
    // resumed would show up in the list.
    engine.Advance(0.5, 0.05f);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectRoutinesStandStill) {
    host->StartRoutine(Append(&out, "x", 0.1));
    host->gameObject->SetActive(false);
    engine.Advance(1.0, 0.05f);
    EXPECT_TRUE(out.empty());
    host->gameObject->SetActive(true);
    // A single 0.01 s step is enough, because the 0.1 s wait ran out while the object was
    // inactive. Inactivity holds back the resuming, not the clock of the wait.
    engine.Step(0.01f);
    EXPECT_EQ(out, (std::vector<std::string>{"x"}));
}

TEST_F(RoutineTest, NestedRoutineReturnsToItsParent) {
    auto child = [](std::vector<std::string>* o) -> Routine {
        o->push_back("child start");
        co_await Wait{0.1};
        o->push_back("child end");
    };
    // The child is captured, so it lives in this lambda object and not in the parent's frame. The
    // lambda must therefore stay alive until the parent has called it.
    auto parent = [child](std::vector<std::string>* o) -> Routine {
        o->push_back("parent start");
        co_await child(o);
        o->push_back("parent end");
    };
    host->StartRoutine(parent(&out));
    engine.Advance(0.2, 0.05f);
    EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentAlsoEndsItsChild) {
    // Each coroutine takes this pointer by value and keeps a copy in its frame, so the use count
    // tells how many frames are still alive.
    auto guard = std::make_shared<int>(0);
    auto child = [](std::shared_ptr<int> g) -> Routine {
        co_await Wait{10};
        ++*g;
    };
    auto parent = [child](std::shared_ptr<int> g) -> Routine { co_await child(g); };
    // The child's frame exists as soon as this returns, since the parent runs up to its co_await
    // without waiting for a step.
    RoutineId id = host->StartRoutine(parent(guard));
    EXPECT_EQ(guard.use_count(), 3);  // us, the parent frame, the child frame
    host->StopRoutine(id);
    EXPECT_EQ(guard.use_count(), 1);  // both frames are gone
    EXPECT_FALSE(engine.scheduler().IsRunning(id));
}

TEST_F(RoutineTest, RoutineCanDestroyItsOwnObject) {
    // An effect that removes itself after its lifetime.
    struct Effect : Component {
        void Start() override { StartRoutine(Die()); }
        Routine Die() {
            co_await Wait{0.5};
            // The routine ends its own object while its frame is still running, so the frame has
            // to last until this call has returned.
            engine().Destroy(gameObject);
        }
    };
    engine.CreateObject("fx")->AddComponent<Effect>();
    engine.Advance(0.6, 0.1f);
    EXPECT_EQ(engine.Find("fx"), nullptr);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutine) {
    auto body = [](Host* h, std::vector<std::string>* o) -> Routine {
        o->push_back("stopping");
        // The call returns into the body it has just stopped. The frame must survive until the
        // next co_await, and after that it is not resumed.
        h->StopAllRoutines();
        co_await Wait{0.1};
        o->push_back("never");
    };
    host->StartRoutine(body(host, &out));
    engine.Advance(0.5, 0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"stopping"}));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, AwaitsAnythingThatReportsDone) {
    // Awaiting needs no base class here, just an IsDone method reached through a shared pointer.
    struct Transfer {
        bool done = false;
        bool IsDone() const { return done; }
    };
    auto transfer = std::make_shared<Transfer>();
    auto body = [](std::shared_ptr<Transfer> t, std::vector<std::string>* o) -> Routine {
        co_await t;
        o->push_back("reply");
    };
    host->StartRoutine(body(transfer, &out));
    engine.time.timeScale = 0;  // a pending reply is not game time
    engine.Advance(1.0, 0.1f);
    EXPECT_TRUE(out.empty());
    transfer->done = true;
    // One step after the flag is set is enough, even with the time scale still at zero.
    engine.Step(0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"reply"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    auto body = []() -> Routine {
        // Waiting first makes the throw happen inside a frame of Advance and not inside
        // StartRoutine. The exception must not leave Advance, or the test would fail there.
        co_await Wait{0.1};
        throw std::runtime_error("boom");
    };
    host->StartRoutine(body());
    engine.Advance(0.2, 0.05f);
    EXPECT_TRUE(Log::Contains("Routine stopped by an exception: boom"));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}
