#pragma once
// A local calendar date and time with ISO weeks and day arithmetic. Not where now comes from (Clock),
// not the frame loop's times (Time), not the game calendar (TimeSystem in play/).

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date and time with no time zone, on the proleptic Gregorian calendar of <chrono>
// (sys_days, year_month_day, weekday), never through mktime, so results do not depend on the machine's
// zone or DST. Years run as far as std::chrono::year does (-32767..32767); instants past either end are
// held there.
//
// The fields are plain so a test can read them; values built by FromCivil, ParseIso and the Add
// methods are always normalised. Comparisons are by instant (including the sub-second part), so even
// hand-set out-of-range fields compare the way FromCivil would normalise them.
//
// A default DateTime is 1 January of year 1, midnight, the usual "no date" value.
struct DateTime {
    int year = 1;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    // Out-of-range parts carry over: month 13 is January of the next year, day 0 the last day of the
    // previous month, second 60 the next minute, negative values count backwards.
    static DateTime FromCivil(int y, int m, int d, int h = 0, int mi = 0, int s = 0);
    // "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fff]]" or the same with a space for the T. Anything else,
    // and dates that do not exist (30 February), give nullopt.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // Seconds since 1970-01-01 00:00:00, the civil time read as if it were UTC.
    static DateTime FromEpochSeconds(int64_t seconds);
    // Midnight of that calendar day.
    static DateTime FromDay(std::chrono::sys_days day);

    [[nodiscard]] DateTime AddDays(int days) const;
    // Whole seconds go into the fields; the remainder is kept so small steps add up (60 steps of 1/60 s
    // are one second). Non-finite amounts change nothing.
    [[nodiscard]] DateTime AddSeconds(double seconds) const;

    int DayOfWeek() const;  // Sunday 0 .. Saturday 6
    int IsoWeek() const;    // ISO 8601 week, 1..53; weeks start on Monday, week 1 holds 4 January
    int IsoWeekYear() const;
    int DayOfYear() const;  // 1..366

    std::string ToDdMmYyyy() const;       // "05.01.2027"
    std::string ToGeneralString() const;  // "12/22/2026 10:00:00 AM", en-US (DateCulture has the others)
    std::string ToIsoString() const;      // "2026-12-22T10:00:00", read back by ParseIso

    std::chrono::sys_days Day() const;             // the calendar day, for <chrono>'s arithmetic
    int64_t DaysSinceEpoch() const;                // days since 1970-01-01
    int64_t ToEpochSeconds() const;                // whole seconds; see FromEpochSeconds
    double Fraction() const { return fraction_; }  // sub-second part, [0, 1)

    static bool IsLeapYear(int y);
    static int DaysInMonth(int y, int m);  // 0 for a month outside 1..12

    std::strong_ordering operator<=>(const DateTime& other) const;
    bool operator==(const DateTime& other) const { return (*this <=> other) == 0; }

  private:
    double fraction_ = 0.0;
};

}  // namespace engine
