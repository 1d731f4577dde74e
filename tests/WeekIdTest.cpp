// The leaderboard id of a challenge week: the ISO week number, then the day's calendar year, also on the
// days around New Year where the ISO week belongs to the other year.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/DateTime.h"
#include "model/WeekId.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

struct WeekCase {
    const char* name;
    const char* day;
    int32_t id;
};

void PrintTo(const WeekCase& c, std::ostream* os) {
    *os << c.name;
}

class WeekIdTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekIdTest, IsTheIsoWeekFollowedByTheCalendarYear) {
    const WeekCase& c = GetParam();
    EXPECT_EQ(WeekId(*engine::DateTime::ParseIso(c.day)), c.id);
}

INSTANTIATE_TEST_SUITE_P(Days, WeekIdTest,
                         ::testing::Values(WeekCase{"a one digit week", "2026-02-11", 72026},
                                           WeekCase{"a two digit week", "2026-12-17", 512026},
                                           WeekCase{"week 53 in its own year", "2026-12-31", 532026},
                                           WeekCase{"week 53 on New Year's day", "2027-01-01", 532027},
                                           WeekCase{"week 53 on its Sunday", "2027-01-03", 532027},
                                           WeekCase{"week 1 of the new year", "2027-01-04", 12027},
                                           WeekCase{"week 1 still in December", "2024-12-30", 12024},
                                           WeekCase{"week 1 in January", "2025-01-02", 12025}),
                         test::CaseName<WeekCase>);

// A continued challenge save knows its week only by number and week-year: the id is its Thursday's.
struct IsoWeekCase {
    const char* name;
    int32_t week;
    int32_t weekYear;
    int32_t id;
};

void PrintTo(const IsoWeekCase& c, std::ostream* os) {
    *os << c.name;
}

class WeekIdTestOfIsoWeek : public ::testing::TestWithParam<IsoWeekCase> {};

TEST_P(WeekIdTestOfIsoWeek, IsTheIdOfTheWeeksThursday) {
    const IsoWeekCase& c = GetParam();
    EXPECT_EQ(WeekIdOfIsoWeek(c.week, c.weekYear), c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Weeks, WeekIdTestOfIsoWeek,
    ::testing::Values(IsoWeekCase{"a one digit week", 7, 2026, 72026},
                      IsoWeekCase{"the week before the last of 2026", 52, 2026, 522026},
                      IsoWeekCase{"week 53 whose thursday is new years eve", 53, 2026, 532026},
                      IsoWeekCase{"week 1 after a week 53", 1, 2027, 12027},
                      IsoWeekCase{"week 1 starting in december", 1, 2025, 12025},
                      IsoWeekCase{"week 1 whose thursday is new years day", 1, 2026, 12026},
                      IsoWeekCase{"week 53 ending in january", 53, 2020, 532020}),
    test::CaseName<IsoWeekCase>);

}  // namespace
}  // namespace kemet
