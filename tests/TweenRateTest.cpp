// Tweens with a rate of their own: they move their target in even steps, end exactly where they
// would have, and say when they next move it, so the window's loop can sleep until then.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(TweenRateTest, ARatedTweenMovesOnlyAtItsStepsAndEndsExactly) {
    struct Case {
        float rate;
        int values;  // distinct angles over a 0.52 s run at 60 frames a second, start and end included
    };
    for (const Case c : {Case{0, 33}, Case{24, 14}, Case{10, 7}}) {
        Engine e;
        Object* o = e.CreateObject("scroll");
        e.tweens().RotateZ(o, 10, 0.52f).SetEase(Ease::InQuad).SetRate(c.rate);
        std::set<float> seen{o->transform.rotationZ};
        for (int i = 0; i < 40; ++i) {
            e.tweens().Update(kFrame);
            seen.insert(o->transform.rotationZ);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.values) << "rate " << c.rate;
        EXPECT_FLOAT_EQ(o->transform.rotationZ, 10) << "rate " << c.rate;
        EXPECT_EQ(e.tweens().Count(), 0u);
    }
}

TEST(TweenRateTest, ARatedStepShowsTheCurveAtTheStartOfItsStep) {
    Engine e;
    Object* o = e.CreateObject("scroll");
    e.tweens().MoveLocalX(o, 100, 1).SetRate(4);
    for (int i = 0; i < 20; ++i)  // a third of a second: the second step
        e.tweens().Update(kFrame);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, 25);
}

TEST(TweenRateTest, NextChangeSaysWhenATweenNextMovesItsTarget) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        float rate, delay, timeScale;
        bool unscaled;
        int framesRun;
        double want;
    };
    const Case cases[] = {
        {"every frame", 0, 0, 1, false, 3, 0},
        {"every frame, still in its delay", 0, 0.5f, 1, false, 15, 0.25},
        {"ten a second, into its second step", 10, 0, 1, false, 7, 0.2 - 7.0 / 60},
        {"ten a second, twice the game speed", 10, 0, 2, false, 7, (0.3 - 14.0 / 60) / 2},
        {"frozen with the game", 10, 0, 0, false, 0, kNever},
        {"unscaled, while the game is frozen", 10, 0, 0, true, 0, 0.1},
    };
    for (const Case& c : cases) {
        Engine e;
        Object* o = e.CreateObject("panel");
        Tween& t = e.tweens().MoveLocalY(o, 50, 2).SetRate(c.rate).SetDelay(c.delay);
        if (c.unscaled) t.SetUnscaled();
        for (int i = 0; i < c.framesRun; ++i)
            e.tweens().Update(kFrame * c.timeScale, kFrame);
        const double got = e.tweens().NextChange(c.timeScale);
        if (std::isinf(c.want))
            EXPECT_TRUE(std::isinf(got)) << c.name << ": " << got;
        else
            EXPECT_NEAR(got, c.want, 1e-5) << c.name;
    }
    Engine e;
    EXPECT_EQ(e.tweens().NextChange(1), kNever) << "no tween";
}

}  // namespace
