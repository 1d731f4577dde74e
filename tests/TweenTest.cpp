// Tweens: exact end values, delays that read their start late, killing, and targets destroyed
// under them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

// Drives tweens by advancing an engine's clock in fixed steps, then compares the target's
// transform with the values asked for. Each test has an engine of its own, so no tween or object
// carries over. Time passes through Advance, or Step for a single frame.
TEST(TweenTest, ReachExactEndValues) {
    Engine e;
    Object* o = e.CreateObject("o");
    o->transform.localPosition = {1, 2, 3};
    e.tweens().MoveLocalX(o, 10, 0.3f).SetEase(Ease::OutElastic);
    e.tweens().MoveLocalY(o, -5, 0.3f).SetEase(Ease::InQuad);
    e.tweens().RotateZ(o, -3, 0.1f);
    e.tweens().Scale(o, {1.2f, 1.2f, 0}, 0.7f).SetEase(Ease::InOutCubic);
    // One second outlasts the longest tween (0.7 s). The comparisons have no tolerance, so the
    // last write must be the end value itself.
    e.Advance(1.0, 1 / 60.f);
    EXPECT_EQ(o->transform.localPosition, (Vec3{10, -5, 3}));
    EXPECT_EQ(o->transform.rotationZ, -3);
    EXPECT_EQ(o->transform.localScale, (Vec3{1.2f, 1.2f, 0}));
    EXPECT_EQ(e.tweens().Count(), 0u);
}

TEST(TweenTest, DelayedTweenReadsItsStartWhenItBegins) {
    // A grow then settle pair on one property, as the win screen does.
    Engine e;
    Object* o = e.CreateObject("o");
    o->transform.localScale = {0, 0, 0};
    e.tweens().Scale(o, {1.2f, 1.2f, 0}, 0.3f).SetDelay(0.0f);
    bool settled = false;
    // Created while the scale is still 0: a start read now would put x below 1 at 0.4 s and fail
    // the range check.
    e.tweens().Scale(o, {1, 1, 0}, 0.25f).SetDelay(0.3f).OnComplete([&] { settled = true; });
    e.Advance(0.3, 0.05f);
    EXPECT_NEAR(o->transform.localScale.x, 1.2f, 1e-5);
    e.Advance(0.1, 0.05f);
    EXPECT_LT(o->transform.localScale.x, 1.2f);
    EXPECT_GT(o->transform.localScale.x, 1.0f);
    EXPECT_FALSE(settled);
    // This reaches 0.6 s, past the end at 0.3 + 0.25 = 0.55.
    e.Advance(0.2, 0.05f);
    EXPECT_TRUE(settled);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);
}

TEST(TweenTest, KillAllStopsWhereTheyAre) {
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

TEST(TweenTest, DestroyedTargetDropsItsTweens) {
    Engine e;
    Object* o = e.CreateObject("o");
    e.tweens().RotateZ(o, 3, 1);
    EXPECT_TRUE(e.tweens().IsTweening(o));
    e.Destroy(o);
    e.Step(0.1f);
    EXPECT_EQ(e.tweens().Count(), 0u);
    e.Advance(1.0, 0.1f);  // must not touch the freed object
}
