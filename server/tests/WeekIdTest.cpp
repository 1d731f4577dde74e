#include <gtest/gtest.h>

#include "WeekId.h"

namespace kemet::scores {
namespace {

using namespace std::chrono;

struct WeekCase {
    year_month_day date;
    int weekId;
};

class ScoreServerWeekId : public ::testing::TestWithParam<WeekCase> {};

TEST_P(ScoreServerWeekId, IsoWeekThenCalendarYear) {
    EXPECT_EQ(weekIdOf(GetParam().date), GetParam().weekId);
}

INSTANTIATE_TEST_SUITE_P(
    ScoreServerDates, ScoreServerWeekId,
    ::testing::Values(WeekCase{2026y / February / 10, 72026}, WeekCase{2026y / December / 17, 512026},
                      WeekCase{2026y / December / 23, 522026},
                      // 1 January 2027 lies in ISO week 53 of 2026 but keeps its own year.
                      WeekCase{2027y / January / 1, 532027}, WeekCase{2027y / January / 4, 12027},
                      // 29 December 2025 is in ISO week 1 of 2026.
                      WeekCase{2025y / December / 29, 12025}, WeekCase{2024y / December / 30, 12024},
                      WeekCase{2021y / January / 3, 532021}));

}  // namespace
}  // namespace kemet::scores
