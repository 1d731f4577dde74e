// Tweens: end values, delays, curves, chaining and killing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::InOutCubic, Ease::OutSine, Ease::OutQuart, Ease::OutElastic}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << static_cast<int>(e);
    }
}

TEST(Easing, MidpointsHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, want;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::OutQuart, 0.5f, 0.9375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5) << static_cast<int>(c.ease);
    // Elastic overshoots past 1 on its way.
    float peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, Evaluate(Ease::OutElastic, i / 100.0f));
    EXPECT_GT(peak, 1.0f);
}

TEST(Tweens, ReachExactEndValues) {
    Engine e;
    Object* o = e.CreateObject("o");
    o->transform.localPosition = {1, 2, 3};
    e.tweens().MoveLocalX(o, 10, 0.3f).SetEase(Ease::OutElastic);
    e.tweens().MoveLocalY(o, -5, 0.3f).SetEase(Ease::InQuad);
    e.tweens().RotateZ(o, -3, 0.1f);
    e.tweens().Scale(o, {1.2f, 1.2f, 0}, 0.7f).SetEase(Ease::InOutCubic);
    e.Advance(1.0, 1 / 60.f);
    EXPECT_EQ(o->transform.localPosition, (Vec3{10, -5, 3}));
    EXPECT_EQ(o->transform.rotationZ, -3);
    EXPECT_EQ(o->transform.localScale, (Vec3{1.2f, 1.2f, 0}));
    EXPECT_EQ(e.tweens().Count(), 0u);
}

TEST(Tweens, DelayedTweenReadsItsStartWhenItBegins) {
    // A grow then settle pair on one property, as the win screen does.
    Engine e;
    Object* o = e.CreateObject("o");
    o->transform.localScale = {0, 0, 0};
    e.tweens().Scale(o, {1.2f, 1.2f, 0}, 0.3f).SetDelay(0.0f);
    bool settled = false;
    e.tweens().Scale(o, {1, 1, 0}, 0.25f).SetDelay(0.3f).OnComplete([&] { settled = true; });
    e.Advance(0.3, 0.05f);
    EXPECT_NEAR(o->transform.localScale.x, 1.2f, 1e-5);
    e.Advance(0.1, 0.05f);
    EXPECT_LT(o->transform.localScale.x, 1.2f);
    EXPECT_GT(o->transform.localScale.x, 1.0f);
    EXPECT_FALSE(settled);
    e.Advance(0.2, 0.05f);
    EXPECT_TRUE(settled);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);
}

TEST(Tweens, KillAllStopsWhereTheyAre) {
    Engine e;
    Object* o = e.CreateObject("o");
    e.tweens().MoveLocalX(o, 100, 1);
    e.Advance(0.5, 0.1f);
    float x = o->transform.localPosition.x;
    EXPECT_GT(x, 0);
    e.tweens().KillAll();
    e.Advance(1.0, 0.1f);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, x);
}

TEST(Tweens, DestroyedTargetDropsItsTweens) {
    Engine e;
    Object* o = e.CreateObject("o");
    e.tweens().RotateZ(o, 3, 1);
    EXPECT_TRUE(e.tweens().IsTweening(o));
    e.Destroy(o);
    e.Step(0.1f);
    EXPECT_EQ(e.tweens().Count(), 0u);
    e.Advance(1.0, 0.1f);  // must not touch the freed object
}
