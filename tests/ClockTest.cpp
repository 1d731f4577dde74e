// The clocks behind the date: the manual clock moved by frames and the system clock on local time.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>

#include "engine/core/DateTime.h"

namespace engine {

// Readable failures; internal, as the date tests print dates the same way.
static void PrintTo(const DateTime& t, std::ostream* os) {
    *os << t.ToIsoString() << " +" << t.Fraction();
}

namespace {

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    const DateTime start = DateTime::FromCivil(2026, 12, 22, 10);
    ManualClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(clock.Now(), start);

    for (int i = 0; i < 60; ++i)
        clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.Now(), DateTime::FromCivil(2026, 12, 22, 10, 0, 1));

    // A minute of frames at 60 fps, an hour of frames at 50 fps.
    for (int i = 0; i < 3600; ++i)
        clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.Now(), DateTime::FromCivil(2026, 12, 22, 10, 1, 1));
    for (int i = 0; i < 180000; ++i)
        clock.Advance(0.02);
    EXPECT_EQ(clock.Now(), DateTime::FromCivil(2026, 12, 22, 11, 1, 1));

    clock.Advance(-61);
    EXPECT_EQ(clock.Now(), DateTime::FromCivil(2026, 12, 22, 11));

    clock.Set(DateTime::FromCivil(2027, 1, 1));
    EXPECT_EQ(clock.Now(), DateTime::FromCivil(2027, 1, 1));
    clock.Advance(86400 * 3);
    EXPECT_EQ(clock.Now().ToDdMmYyyy(), "04.01.2027");

    const IClock& asInterface = clock;
    EXPECT_EQ(asInterface.Now(), clock.Now());
}

TEST(ClockTest, SystemClockReadsLocalTime) {
    const std::time_t before = std::time(nullptr);
    const DateTime now = SystemClock().Now();
    const std::time_t after = std::time(nullptr);

    std::tm local{};
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    const DateTime expectedBefore = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec);
    ASSERT_NE(localtime_r(&after, &local), nullptr);
    const DateTime expectedAfter = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                       local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_GE(now, expectedBefore);
    EXPECT_LE(now, expectedAfter.AddSeconds(1));
    EXPECT_GE(now.Fraction(), 0.0);
    EXPECT_LT(now.Fraction(), 1.0);
}

}  // namespace
}  // namespace engine
