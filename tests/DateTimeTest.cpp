// Dates and times: ISO weeks, the calendar, parsing and formatting, epoch arithmetic and comparison.
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>
#include <string>

namespace engine {

// Readable failures; internal, as the clock tests print dates the same way.
static void PrintTo(const DateTime& t, std::ostream* os) {
    *os << t.ToIsoString() << " +" << t.Fraction();
}

namespace {

// A plain aggregate, so the case tables can nest a date as {2027, 1, 1}. It checks nothing; the
// values go to FromCivil as they are.
struct Ymd {
    int y, m, d;
};

// Compares field by field with EXPECT, so one failure still shows the other fields. The time
// defaults to midnight, which makes a date-only call also check that no time has crept in. The
// fraction is not compared; tests that care check it themselves.
void ExpectCivil(const DateTime& t, int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, m);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
}

TEST(DateTimeTest, IsoWeekAroundTheYearTurn) {
    struct Case {
        Ymd date;
        int week;
        int weekYear;
    };
    // The week belongs to the year that holds its Thursday. 1 January 2027 is a Friday, so it
    // still counts as week 53 of 2026, while Monday 29 December 2025 already opens week 1 of 2026
    // because 1 January 2026 is a Thursday.
    const Case cases[] = {
        {{2027, 1, 1}, 53, 2026},   {{2025, 12, 29}, 1, 2026}, {{2024, 12, 31}, 1, 2025},
        {{2026, 12, 28}, 53, 2026}, {{2027, 1, 3}, 53, 2026},  {{2027, 1, 4}, 1, 2027},
        {{2021, 1, 3}, 53, 2020},   {{2008, 12, 29}, 1, 2009}, {{2010, 1, 3}, 53, 2009},
        {{2026, 12, 22}, 52, 2026}, {{2024, 2, 29}, 9, 2024},  {{2000, 1, 1}, 52, 1999},
        {{1970, 1, 1}, 1, 1970},    {{2026, 6, 15}, 25, 2026},
    };
    for (const Case& c : cases) {
        // The time of 15:30 must make no difference: the week depends on the date alone.
        const DateTime t = DateTime::FromCivil(c.date.y, c.date.m, c.date.d, 15, 30);
        EXPECT_EQ(t.IsoWeek(), c.week) << t.ToIsoString();
        EXPECT_EQ(t.IsoWeekYear(), c.weekYear) << t.ToIsoString();
    }
}

TEST(DateTimeTest, FourthOfJanuaryIsAlwaysInWeekOne) {
    // The range lies on both sides of 1970 and takes in 1900 and 2100, which are not leap years,
    // and 2000, which is.
    for (int year = 1890; year <= 2110; ++year) {
        const DateTime t = DateTime::FromCivil(year, 1, 4);
        EXPECT_EQ(t.IsoWeek(), 1) << year;
        EXPECT_EQ(t.IsoWeekYear(), year) << year;
    }
}

TEST(DateTimeTest, WalkingDayByDayKeepsCalendarAndWeeksConsistent) {
    // Each step must move exactly one calendar day, one weekday, and change the ISO week only on Mondays.
    DateTime t = DateTime::FromCivil(1899, 12, 25, 6);
    // Holds the week number of t. When a new ISO year begins, this is the number of weeks the old
    // one had.
    int weeksOfYear = t.IsoWeek();
    // 74,095 steps from Monday 25 December 1899 reach early November 2102, so the walk passes
    // February in 1900, 2000 and 2100. The checks inside are ASSERTs, because after one wrong step
    // the following ones would only repeat the failure.
    for (int i = 0; i < 365 * 203; ++i) {
        const DateTime next = t.AddDays(1);
        ASSERT_EQ(next.DaysSinceEpoch(), t.DaysSinceEpoch() + 1);
        ASSERT_EQ(next.DayOfWeek(), (t.DayOfWeek() + 1) % 7);
        ASSERT_EQ(next.hour, 6);
        // The expected rollover comes from DaysInMonth, so this checks AddDays against the class's
        // own month table; LeapYearsAndMonthLengths pins that table to fixed numbers.
        if (t.day == DateTime::DaysInMonth(t.year, t.month)) {
            ASSERT_EQ(next.day, 1) << t.ToIsoString();
            ASSERT_EQ(next.month, t.month == 12 ? 1 : t.month + 1);
            ASSERT_EQ(next.year, t.month == 12 ? t.year + 1 : t.year);
        } else {
            ASSERT_EQ(next.day, t.day + 1) << t.ToIsoString();
            ASSERT_EQ(next.month, t.month);
        }
        // Weekdays count from 0 for Sunday, so 1 is Monday, the first day of an ISO week.
        if (next.DayOfWeek() != 1) {
            ASSERT_EQ(next.IsoWeek(), t.IsoWeek()) << next.ToIsoString();
            ASSERT_EQ(next.IsoWeekYear(), t.IsoWeekYear());
        } else if (next.IsoWeek() == 1) {
            // A new ISO year starts on the Monday of the week that holds 4 January.
            ASSERT_TRUE(next.month == 1 ? next.day <= 4 : next.month == 12 && next.day >= 29)
                << next.ToIsoString();
            // weeksOfYear still holds the week of t, the Sunday before, since it is updated only
            // after the checks. Updating it earlier would compare the new week 1 with 52 and 53.
            ASSERT_TRUE(weeksOfYear == 52 || weeksOfYear == 53) << next.ToIsoString();
            ASSERT_EQ(next.IsoWeekYear(), t.IsoWeekYear() + 1);
        } else {
            // A Monday inside an ISO year moves the week on by exactly one, so no number is
            // skipped or repeated.
            ASSERT_EQ(next.IsoWeek(), t.IsoWeek() + 1) << next.ToIsoString();
        }
        weeksOfYear = next.IsoWeek();
        t = next;
    }
}

TEST(DateTimeTest, DayOfWeekOfKnownDates) {
    struct Case {
        Ymd date;
        int dayOfWeek;
    };
    // Dates before 1970 have negative day counts, where a plain C++ remainder goes negative. 1
    // March 1600 is day -135080; adding 4 for the Thursday of the epoch and taking % 7 gives -4,
    // which has to become 3, a Wednesday.
    const Case cases[] = {
        {{1970, 1, 1}, 4},  {{1969, 12, 31}, 3}, {{2000, 1, 1}, 6}, {{2026, 12, 22}, 2},
        {{2024, 2, 29}, 4}, {{2027, 1, 1}, 5},   {{1600, 3, 1}, 3}, {{2026, 12, 27}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::FromCivil(c.date.y, c.date.m, c.date.d).DayOfWeek(), c.dayOfWeek)
            << c.date.y << "-" << c.date.m << "-" << c.date.d;
    }
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    // Centuries are leap years only when divisible by 400, so 2000 and 2400 are and 1900 and 2100
    // are not. The rule also holds for year 0 and negative years. Each element names Case because
    // bare inner braces would give the loop no type to deduce.
    for (const Case c : {Case{2000, true}, Case{1900, false}, Case{2024, true}, Case{2023, false},
                         Case{2400, true}, Case{2100, false}, Case{0, true}, Case{-4, true}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
    // A month outside the year has no days here; it is not carried into the next January as
    // FromCivil would do.
    EXPECT_EQ(DateTime::DaysInMonth(2026, 13), 0);

    ExpectCivil(DateTime::FromCivil(2024, 2, 28).AddDays(1), 2024, 2, 29);
    ExpectCivil(DateTime::FromCivil(2023, 2, 28).AddDays(1), 2023, 3, 1);
    ExpectCivil(DateTime::FromCivil(2023, 2, 29), 2023, 3, 1);  // normalised, not rejected
    // Days of the year count from 1, so the last day gives the length of the year.
    EXPECT_EQ(DateTime::FromCivil(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::FromCivil(2023, 12, 31).DayOfYear(), 365);
}

TEST(DateTimeTest, AddDaysAcrossMonthsYearsAndBackwards) {
    struct Case {
        Ymd from;
        int days;
        Ymd to;
    };
    // Steps over month ends must use the real month lengths: 31 January 2026 plus 30 days passes a
    // February of 28 and lands on 2 March. The last row goes back almost a century: 1 March 1900
    // to 29 February 2000 is 100 * 365 + 25 leap days - 1 = 36524.
    const Case cases[] = {
        {{2026, 12, 22}, 10, {2027, 1, 1}},    {{2026, 1, 31}, 1, {2026, 2, 1}},
        {{2026, 1, 31}, 30, {2026, 3, 2}},     {{2027, 1, 5}, -10, {2026, 12, 26}},
        {{2026, 3, 1}, -1, {2026, 2, 28}},     {{2024, 3, 1}, -1, {2024, 2, 29}},
        {{2026, 12, 22}, 0, {2026, 12, 22}},   {{1970, 1, 1}, -1, {1969, 12, 31}},
        {{2026, 12, 22}, 365, {2027, 12, 22}}, {{2024, 1, 1}, 366, {2025, 1, 1}},
        {{2000, 2, 29}, -36524, {1900, 3, 1}},
    };
    for (const Case& c : cases) {
        // The time of 10:20:30 must come through each move unchanged, backwards as well as
        // forwards.
        const DateTime from = DateTime::FromCivil(c.from.y, c.from.m, c.from.d, 10, 20, 30);
        ExpectCivil(from.AddDays(c.days), c.to.y, c.to.m, c.to.d, 10, 20, 30);
    }
}

TEST(DateTimeTest, FromCivilCarriesOutOfRangeParts) {
    struct Case {
        // The parts passed to FromCivil, which may lie outside their usual ranges.
        int y, mo, d, h, mi, s;
        // The same moment after carrying, with each part in its range.
        int ey, emo, ed, eh, emi, es;
    };
    // Parts carry upwards in either direction. Month 0 is December of the year before, and month
    // -11 is twelve months before January, so January 2025. Day 0 is the last day of the previous
    // month, and second 60 on New Year's Eve runs through minute, hour, day and month into 2027.
    const Case cases[] = {
        {2026, 13, 1, 0, 0, 0, 2027, 1, 1, 0, 0, 0},        {2026, 0, 1, 0, 0, 0, 2025, 12, 1, 0, 0, 0},
        {2026, 3, 0, 0, 0, 0, 2026, 2, 28, 0, 0, 0},        {2026, 12, 31, 23, 59, 60, 2027, 1, 1, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0, 2026, 1, 2, 0, 0, 0},        {2026, 1, 1, 0, -1, 0, 2025, 12, 31, 23, 59, 0},
        {2026, 1, 1, 0, 0, 86400 * 2, 2026, 1, 3, 0, 0, 0}, {2026, -11, 15, 0, 0, 0, 2025, 1, 15, 0, 0, 0},
        {2026, 25, 1, 0, 0, 0, 2028, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ExpectCivil(DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s), c.ey, c.emo, c.ed, c.eh, c.emi,
                    c.es);
    }
}

TEST(DateTimeTest, ParseIsoAcceptsDateAndDateTimeForms) {
    struct Case {
        const char* text;
        int y, m, d, h, mi, s;
    };
    const Case cases[] = {
        {"2026-12-22T10:00:00", 2026, 12, 22, 10, 0, 0}, {"2026-12-22", 2026, 12, 22, 0, 0, 0},
        {"2026-12-22 10:05:09", 2026, 12, 22, 10, 5, 9}, {"2024-02-29T23:59:59", 2024, 2, 29, 23, 59, 59},
        {"2026-01-05T07:30", 2026, 1, 5, 7, 30, 0},      {"0001-01-01", 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> t = DateTime::ParseIso(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        ExpectCivil(*t, c.y, c.m, c.d, c.h, c.mi, c.s);
        // Text without a fraction must give exactly zero, not a small remainder.
        EXPECT_EQ(t->Fraction(), 0.0);
    }
    const std::optional<DateTime> fractional = DateTime::ParseIso("2026-12-22T10:00:00.25");
    ASSERT_TRUE(fractional.has_value());
    ExpectCivil(*fractional, 2026, 12, 22, 10);
    EXPECT_EQ(fractional->Fraction(), 0.25);
    // Compared exactly, so the parsed tenth must be the same double as the literal 0.1. The next
    // line shows that digits after the ninth do not count.
    EXPECT_EQ(DateTime::ParseIso("2026-12-22T10:00:00.1")->Fraction(), 0.1);
    EXPECT_EQ(DateTime::ParseIso("2026-12-22T10:00:00.1234567891234")->Fraction(), 0.123456789);
}

TEST(DateTimeTest, ParseIsoRejectsGarbageAndDatesThatDoNotExist) {
    // Parsing is strict where FromCivil carries: 29 February 2026 and hour 24 are refused rather
    // than moved to the next day. Seconds may be left out but minutes may not, so T07:30 parses
    // while T10 does not. Zone suffixes, surrounding spaces and unpadded parts are refused too.
    const char* const rejected[] = {"",
                                    "garbage",
                                    "2026",
                                    "2026-12",
                                    "26-12-22",
                                    "2026-1-05",
                                    "2026/12/22",
                                    "2026-12-22T",
                                    "2026-12-22T10",
                                    "2026-12-22X10:00:00",
                                    "2026-12-22T10:00:00Z",
                                    "2026-12-22T10:00:00+01:00",
                                    " 2026-12-22",
                                    "2026-12-22 ",
                                    "2026-13-01",
                                    "2026-00-10",
                                    "2026-02-29",
                                    "2026-04-31",
                                    "2026-12-00",
                                    "2026-12-32",
                                    "2026-12-22T24:00:00",
                                    "2026-12-22T10:60:00",
                                    "2026-12-22T10:00:60",
                                    "2026-12-22T10:00:00.",
                                    "2026-12-22T10:00:00.5x",
                                    "2026-12-22T1:00:00",
                                    "abcd-ef-gh",
                                    "+026-12-22",
                                    "2026-12-2a"};
    for (const char* text : rejected) {
        // The quotes make an empty text or a stray space visible in the failure message.
        EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << '"' << text << '"';
    }
}

TEST(DateTimeTest, FormatsPadAndUseTwelveHourClock) {
    struct Case {
        DateTime t;
        const char* ddMmYyyy;
        const char* general;
    };
    // The general form leaves month, day and hour unpadded but pads minutes, seconds and a short
    // year, as in 3/9/0999. Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 12, 22, 10), "22.12.2026", "12/22/2026 10:00:00 AM"},
        {DateTime::FromCivil(2027, 1, 5, 9, 5, 7), "05.01.2027", "1/5/2027 9:05:07 AM"},
        {DateTime::FromCivil(2027, 1, 5), "05.01.2027", "1/5/2027 12:00:00 AM"},
        {DateTime::FromCivil(2026, 7, 4, 12), "04.07.2026", "7/4/2026 12:00:00 PM"},
        {DateTime::FromCivil(2026, 7, 4, 12, 0, 1), "04.07.2026", "7/4/2026 12:00:01 PM"},
        {DateTime::FromCivil(2026, 11, 30, 23, 59, 59), "30.11.2026", "11/30/2026 11:59:59 PM"},
        {DateTime::FromCivil(2026, 3, 9, 0, 30), "09.03.2026", "3/9/2026 12:30:00 AM"},
        {DateTime::FromCivil(2026, 3, 9, 13, 1), "09.03.2026", "3/9/2026 1:01:00 PM"},
        {DateTime::FromCivil(999, 3, 9, 11, 59, 59), "09.03.0999", "3/9/0999 11:59:59 AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToDdMmYyyy(), c.ddMmYyyy);
        EXPECT_EQ(c.t.ToGeneralString(), c.general);
    }
}

TEST(DateTimeTest, IsoStringRoundTrips) {
    const DateTime t = DateTime::FromCivil(2026, 1, 5, 7, 8, 9);
    EXPECT_EQ(t.ToIsoString(), "2026-01-05T07:08:09");
    // The parsed optional is compared with the date directly, so a failed parse fails here too: an
    // empty optional equals no value.
    EXPECT_EQ(DateTime::ParseIso(t.ToIsoString()), t);
}

TEST(DateTimeTest, EpochSecondsAndDays) {
    struct Case {
        DateTime t;
        int64_t seconds;
        int64_t days;
    };
    // Days round down, not towards zero: one second before the epoch is second -1 and already day
    // -1. With 10:00 on 22 December 2026, the seconds are 20809 * 86400 + 36000 = 1797933600.
    const Case cases[] = {
        {DateTime::FromCivil(1970, 1, 1), 0, 0},
        {DateTime::FromCivil(1969, 12, 31, 23, 59, 59), -1, -1},
        {DateTime::FromCivil(2000, 1, 1), 946684800, 10957},
        {DateTime::FromCivil(2026, 12, 22, 10), 1797933600, 20809},
        {DateTime::FromCivil(1600, 3, 1), -135080LL * 86400, -135080},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToEpochSeconds(), c.seconds) << c.t.ToIsoString();
        EXPECT_EQ(c.t.DaysSinceEpoch(), c.days) << c.t.ToIsoString();
        EXPECT_EQ(DateTime::FromEpochSeconds(c.seconds), c.t);
    }
    // Differences need no zone: a "DST night" is 24 hours like any other.
    EXPECT_EQ(
        DateTime::FromCivil(2026, 3, 30).ToEpochSeconds() - DateTime::FromCivil(2026, 3, 29).ToEpochSeconds(),
        86400);
    // The bounds lie about 158 years either side of 1970 and do not fit in 32 bits. The uneven
    // stride makes the samples fall at varied times of day rather than on midnight.
    for (int64_t s = -5'000'000'000LL; s < 5'000'000'000LL; s += 7'777'777) {
        ASSERT_EQ(DateTime::FromEpochSeconds(s).ToEpochSeconds(), s);
    }
}

TEST(DateTimeTest, ComparesByInstant) {
    const DateTime a = DateTime::FromCivil(2026, 12, 22, 10);
    const DateTime b = DateTime::FromCivil(2026, 12, 22, 10, 0, 1);
    const DateTime c = DateTime::FromCivil(2027, 1, 1);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_GT(c, a);
    // Hour 34 of the 21st is 10:00 on the 22nd, so both describe one instant and must be equal.
    EXPECT_EQ(a, DateTime::FromCivil(2026, 12, 21, 34));
    EXPECT_NE(a, b);
    // The fraction takes part in the ordering; comparing whole seconds alone would call these two
    // equal.
    EXPECT_LT(a, a.AddSeconds(0.25));
    EXPECT_LT(a.AddSeconds(0.25), b);

    // The fields are public, so a date can be set without FromCivil's carrying. Comparison and
    // formatting must still read month 13 of 2026 as January 2027.
    DateTime handSet;
    handSet.year = 2026;
    handSet.month = 13;
    handSet.day = 1;
    EXPECT_EQ(handSet, DateTime::FromCivil(2027, 1, 1));
    EXPECT_EQ(handSet.ToDdMmYyyy(), "01.01.2027");
    EXPECT_EQ(DateTime{}, DateTime::FromCivil(1, 1, 1));
}

TEST(DateTimeTest, AddSecondsKeepsTheFraction) {
    const DateTime start = DateTime::FromCivil(2026, 12, 31, 23, 59, 59);

    DateTime t = start;
    // 1/60 has no exact double, so sixty steps must not leave the time just short of midnight or
    // with a tiny remainder. The fraction is compared exactly for that reason.
    for (int i = 0; i < 60; ++i)
        t = t.AddSeconds(1.0 / 60.0);
    ExpectCivil(t, 2027, 1, 1, 0, 0, 0);
    EXPECT_EQ(t.Fraction(), 0.0);
    EXPECT_EQ(t, start.AddSeconds(1));

    const DateTime half = start.AddSeconds(0.5);
    ExpectCivil(half, 2026, 12, 31, 23, 59, 59);
    EXPECT_DOUBLE_EQ(half.Fraction(), 0.5);
    ExpectCivil(half.AddSeconds(0.5), 2027, 1, 1);

    // Going back borrows a whole second: 59 - 0.25 is second 58 with a fraction of 0.75, not
    // second 59 with a negative one.
    const DateTime back = start.AddSeconds(-0.25);
    ExpectCivil(back, 2026, 12, 31, 23, 59, 58);
    EXPECT_DOUBLE_EQ(back.Fraction(), 0.75);
    ExpectCivil(start.AddSeconds(-86400.0 * 365), 2025, 12, 31, 23, 59, 59);
    // 3661 seconds are 1:01:01; the first second reaches midnight and the remaining 3660 give
    // 01:01:00.
    ExpectCivil(start.AddSeconds(3661), 2027, 1, 1, 1, 1, 0);

    // A step that is not a finite number leaves the time as it was.
    EXPECT_EQ(start.AddSeconds(std::numeric_limits<double>::quiet_NaN()), start);
    EXPECT_EQ(start.AddSeconds(std::numeric_limits<double>::infinity()), start);
    EXPECT_EQ(start.AddDays(1).Fraction(), 0.0);
    EXPECT_DOUBLE_EQ(half.AddDays(3).Fraction(), 0.5);
}

TEST(DateTimeTest, TheCalendarDayRoundTripsThroughChrono) {
    using namespace std::chrono;
    const DateTime t = DateTime::FromCivil(2027, 1, 3, 22, 15, 9);
    EXPECT_EQ(year_month_day{t.Day()}, 2027y / January / 3);
    EXPECT_EQ(t.Day().time_since_epoch().count(), t.DaysSinceEpoch());
    ExpectCivil(DateTime::FromDay(t.Day()), 2027, 1, 3);
    ExpectCivil(DateTime::FromDay(sys_days{1969y / December / 31}), 1969, 12, 31);
}

TEST(DateTimeTest, StepsPastTheCalendarStopAtItsEnds) {
    // std::chrono::year ends at 32767 either side; a wild step stays there instead of wrapping around.
    const DateTime start = DateTime::FromCivil(2026, 6, 1, 12);
    ExpectCivil(start.AddSeconds(1e15), 32767, 12, 31, 23, 59, 59);
    ExpectCivil(start.AddSeconds(-1e15), -32767, 1, 1);
    ExpectCivil(start.AddDays(std::numeric_limits<int>::max()), 32767, 12, 31, 23, 59, 59);
    ExpectCivil(start.AddDays(std::numeric_limits<int>::min()), -32767, 1, 1);
    ExpectCivil(DateTime::FromCivil(40000, 1, 1), 32767, 12, 31, 23, 59, 59);
    ExpectCivil(DateTime::FromCivil(32767, 13, 1), 32767, 12, 31, 23, 59, 59);
    ExpectCivil(DateTime::FromCivil(-32767, 0, 1), -32767, 1, 1);
    ExpectCivil(DateTime::FromCivil(32767, 12, 31, 23, 59, 59), 32767, 12, 31, 23, 59, 59);
}

}  // namespace
}  // namespace engine
