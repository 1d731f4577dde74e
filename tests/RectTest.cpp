// A rectangle's shared area, which clips and the screen walks cut with: never negative, and exactly
// what both cover.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Rect;

TEST(RectTest, IntersectionIsTheSharedAreaAndNothingWhenThereIsNone) {
    struct Case {
        const char* what;
        Rect a, b, want;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 10, 10}, {5, 6, 10, 10}, {5, 6, 5, 4}},
        {"one inside the other", {0, 0, 100, 100}, {20, 30, 10, 5}, {20, 30, 10, 5}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 10}},
        {"apart", {0, 0, 10, 10}, {30, 40, 5, 5}, {30, 40, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Intersection(c.b), c.want);
        EXPECT_EQ(c.b.Intersection(c.a), c.want);
        EXPECT_EQ(c.a.Intersection(c.b).w > 0 && c.a.Intersection(c.b).h > 0, c.a.Overlaps(c.b));
    }
}
