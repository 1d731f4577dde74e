// Easing curves: each starts at zero and ends at one, and its midpoints have its shape.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::InOutCubic, Ease::OutSine, Ease::OutQuart, Ease::OutElastic}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << static_cast<int>(e);
    }
}

TEST(EasingTest, MidpointsHaveTheirShape) {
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
