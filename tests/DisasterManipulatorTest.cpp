// The disaster gauges: the risk shown as text, fill and colour, the warning flicker that quickens and
// ends white, the flash colour, and the sliding detail panel.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/DisasterManipulator.h"
#include "support/DisasterGauge.h"

namespace kemet {
namespace {

using test::MakeGauge;

// Drives a single gauge, built by MakeGauge in a fresh engine for each test, and reads back its
// label, fills, sprites and colours. DisplayRisk shows its result at once, while IndicateDisaster
// and ToggleRiskInfo start changes that unfold as the engine is stepped, so those tests advance
// the clock before they look.
TEST(DisasterManipulatorTest, DisplayRiskPicksTextFillAndColour) {
    struct Case {
        int risk;
        const char* text;
        const char* small;
        const char* big;
    };
    // The values sit on both sides of each colour change: 33 is still green and 34 yellow, 66
    // still yellow and 67 red.
    const Case cases[] = {
        {0, "0%", "smallGreen", "bigGreen"},     {33, "33%", "smallGreen", "bigGreen"},
        {34, "34%", "smallYellow", "bigYellow"}, {66, "66%", "smallYellow", "bigYellow"},
        {67, "67%", "smallRed", "bigRed"},       {100, "100%", "smallRed", "bigRed"},
    };
    engine::Engine e;
    DisasterManipulator* g = MakeGauge(e, "Gauge");
    // One gauge serves all the rows, so each call has to replace what the row before left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.risk);
        g->DisplayRisk(c.risk);
        EXPECT_EQ(g->percentage->text, c.text);
        EXPECT_FLOAT_EQ(g->smallFillIndicator->fillAmount, c.risk / 100.0f);
        EXPECT_FLOAT_EQ(g->bigFillIndicator->fillAmount, c.risk / 100.0f);
        EXPECT_EQ(g->smallFillIndicator->sprite->name, c.small);
        EXPECT_EQ(g->bigFillIndicator->sprite->name, c.big);
    }
}

TEST(DisasterManipulatorTest, FlickerQuickensAndEndsWhiteAfterTenSeconds) {
    engine::Engine e;
    DisasterManipulator* g = MakeGauge(e, "Gauge");
    g->IndicateDisaster();
    EXPECT_TRUE(g->isFlickering);
    EXPECT_FLOAT_EQ(g->flickTime, 10);
    EXPECT_FLOAT_EQ(g->timeBetween, 0.4f);
    EXPECT_FLOAT_EQ(g->maxTimeBetween, 0.8f);

    // Steps of a millisecond keep the measured flip times well inside the 0.003 s tolerance used
    // below.
    constexpr float kDt = 0.001f;
    std::vector<double> flips;
    engine::Color last = g->indicatorButton->color;
    double t = 0;
    // The limit of 11 s ends the loop even if the flicker does not stop; the check that t is near
    // 10 then fails.
    while (g->isFlickering && t < 11) {
        e.Step(kDt);
        t += kDt;
        if (!(g->indicatorButton->color == last)) {
            flips.push_back(t);
            last = g->indicatorButton->color;
            EXPECT_EQ(g->smallFillIndicator->color, last);
        }
    }
    ASSERT_GE(flips.size(), 4u);
    EXPECT_EQ(e.time.frameCount > 0, true);
    EXPECT_NEAR(flips[0], 0.4, 0.003);
    // Each gap is 0.035 s shorter than the last, counted down from maxTimeBetween: 0.8 - 0.035 =
    // 0.765, then 0.73.
    EXPECT_NEAR(flips[1] - flips[0], 0.765, 0.003);
    EXPECT_NEAR(flips[2] - flips[1], 0.73, 0.003);
    // The gap never drops under 0.2 s.
    for (size_t i = 1; i < flips.size(); ++i)
        EXPECT_GE(flips[i] - flips[i - 1], 0.2 - 0.003);
    EXPECT_NEAR(t, 10, 0.01);
    EXPECT_FALSE(g->isFlickering);
    EXPECT_EQ(g->indicatorButton->color, engine::Color::White());
    EXPECT_EQ(g->smallFillIndicator->color, engine::Color::White());
}

TEST(DisasterManipulatorTest, FlashColourAlternatesWithWhite) {
    engine::Engine e;
    DisasterManipulator* g = MakeGauge(e, "Gauge");
    g->IndicateDisaster();
    e.Advance(0.41, 0.01f);
    EXPECT_EQ(g->indicatorButton->color, DisasterManipulator::kWarningColor);
    // The clock now stands at 0.41 + 0.77 = 1.18 s, just past the second flip at 0.4 + 0.765 =
    // 1.165 s and well before the third.
    e.Advance(0.77, 0.01f);
    EXPECT_EQ(g->indicatorButton->color, engine::Color::White());
}

TEST(DisasterManipulatorTest, ToggleSlidesTheDetailPanel) {
    engine::Engine e;
    DisasterManipulator* g = MakeGauge(e, "Gauge");
    g->ToggleRiskInfo();
    EXPECT_TRUE(g->isToggle);
    // The flag turns at once, but the panel needs time to slide; 0.45 s is enough for it to reach
    // its end position.
    e.Advance(0.45, 0.01f);
    EXPECT_FLOAT_EQ(g->bigIndicator->transform.localPosition.x, -17.01f);
    g->ToggleRiskInfo();
    EXPECT_FALSE(g->isToggle);
    e.Advance(0.45, 0.01f);
    EXPECT_FLOAT_EQ(g->bigIndicator->transform.localPosition.x, 26);
}

}  // namespace
}  // namespace kemet
