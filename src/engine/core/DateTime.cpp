/*
 * Converts between calendar fields and a linear count of seconds from 1970-01-01, with no time
 * zone involved. Arithmetic, ordering, weekdays and week numbers work on that count, and
 * FromEpochSeconds turns it back into fields within their normal ranges. The sub-second part lives
 * apart in fraction_, which the count does not carry, so steps that must keep it put it back
 * afterwards.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Sub-second steps that land this close to a whole second are taken as that second, so sums such as
// 60 x (1/60) do not fall a hair short of it.
constexpr double kSnap = 1e-9;
// About 30 million years: far past any date the game meets, and safe from int64 overflow.
constexpr double kMaxStep = 1e15;

// Rounds down where plain division rounds towards zero, so moments before 1970 land on the right
// day: -1 second over 86400 gives day -1, not 0. b must not be zero.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil). The month is
// brought into 1..12 first; the day may be anything, it counts on linearly.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Month 0 gives carry -1 and becomes month 12 of the year before; month 14 becomes month 2 of
    // the next year.
    const int64_t carry = FloorDiv(m - 1, 12);
    y += carry;
    m -= carry * 12;
    // Years run from March here, so January and February belong to the year before and a leap day
    // falls at the very end.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                                    // [0, 399]
    // (153 * months since March + 2) / 5 is the number of days before that month: for April, 155 /
    // 5 = 31.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365] for a real day
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, using the same March-based years. Day 0 gives era 4, doe 135080, yoe
// 369, doy 306 and mp 10, which comes out as 1970-01-01.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;                                       // [0, 146096]
    // Taking the leap days out first makes the division by 365 exact at year ends. The last term
    // keeps the era's final day, 146096, in year 399 instead of spilling into 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11], from March
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    // On failure neither pos nor out changes.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool DateTime::IsLeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

DateTime DateTime::FromCivil(int y, int m, int d, int h, int mi, int s) {
    // Fields beyond their range carry over: hour 25 becomes 01:00 the next day. Widening to
    // int64_t before multiplying keeps the products from overflowing int.
    const int64_t seconds =
        DaysFromCivil(y, m, d) * kSecondsPerDay + int64_t{h} * 3600 + int64_t{mi} * 60 + s;
    return FromEpochSeconds(seconds);
}

DateTime DateTime::FromEpochSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // Stays in 0..86399 even before 1970: second -1 is day -1 with rest 86399, so 1969-12-31
    // 23:59:59.
    const int64_t rest = seconds - days * kSecondsPerDay;
    const Civil civil = CivilFromDays(days);
    DateTime t;
    t.year = static_cast<int>(civil.year);
    t.month = civil.month;
    t.day = civil.day;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// Takes a date alone, or one followed by 'T' or a space and hh:mm, then optional seconds and an
// optional fraction. Anything left over, such as a zone suffix, makes the whole parse fail.
std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    std::size_t pos = 0;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    double fraction = 0.0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, m) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d)) {
        return std::nullopt;
    }
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi)) {
            return std::nullopt;
        }
        if (pos < text.size()) {
            if (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) return std::nullopt;
        }
        if (pos < text.size()) {
            if (!Expect(text, pos, '.') || pos == text.size()) return std::nullopt;
            // Digits past the ninth (below a nanosecond) are checked but not kept.
            int64_t digits = 0;
            double scale = 1.0;
            for (int count = 0; pos < text.size(); ++pos, ++count) {
                const char c = text[pos];
                if (c < '0' || c > '9') return std::nullopt;
                // Nine digits keep the integer far below the int64_t limit; ".25" ends as 25 /
                // 100.
                if (count < 9) {
                    digits = digits * 10 + (c - '0');
                    scale *= 10;
                }
            }
            fraction = static_cast<double>(digits) / scale;
        }
    }
    // Must come before FromCivil, which would quietly carry February 30 into March. The month test
    // runs ahead of DaysInMonth, and second 60 is refused here.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    DateTime t = FromCivil(y, m, d, h, mi, s);
    // ".9999999999" would otherwise round up to a whole second the fields do not show.
    t.fraction_ = fraction < 1.0 - kSnap ? fraction : 1.0 - kSnap;
    return t;
}

DateTime DateTime::AddDays(int days) const {
    DateTime t = FromEpochSeconds(ToEpochSeconds() + int64_t{days} * kSecondsPerDay);
    // FromEpochSeconds knows only whole seconds, so the fraction is copied over by hand.
    t.fraction_ = fraction_;
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN and infinities leave the time as it was, since converting them to int64_t below would be
    // undefined.
    if (!std::isfinite(seconds)) return *this;
    if (seconds > kMaxStep) seconds = kMaxStep;
    if (seconds < -kMaxStep) seconds = -kMaxStep;
    const double total = fraction_ + seconds;
    // Floor keeps the remainder non-negative when stepping back: fraction 0.25 plus -0.5 gives
    // whole -1 and rest 0.75. Within kSnap of the next second the rest may dip just below zero,
    // and is then set to 0.
    const double whole = std::floor(total + kSnap);
    double rest = total - whole;
    if (rest < kSnap) rest = 0.0;
    DateTime t = FromEpochSeconds(ToEpochSeconds() + static_cast<int64_t>(whole));
    t.fraction_ = rest;
    return t;
}

int64_t DateTime::DaysSinceEpoch() const {
    return FloorDiv(ToEpochSeconds(), kSecondsPerDay);
}

int64_t DateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 +
           second;
}

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t w = (DaysSinceEpoch() + 4) % 7;
    // Sunday is 0. The remainder is negative for days well before 1970: day -5 gives -1, hence 6,
    // a Saturday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int DateTime::DayOfYear() const {
    const int64_t days = DaysSinceEpoch();
    // Takes the year from the day count rather than the field, so a date with carried fields still
    // counts from the right January 1, which is day 1.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1) + 1);
}

namespace {

// The Thursday of the ISO week holding `days`: its year is the week's year.
int64_t IsoThursday(int64_t days, int dayOfWeek) {
    const int mondayBased = (dayOfWeek + 6) % 7;  // Monday 0 .. Sunday 6
    return days - mondayBased + 3;
}

}  // namespace

// Weeks are counted by their Thursdays. For Friday 2021-01-01 the Thursday is 2020-12-31, 365 days
// after January 1, so 365 / 7 + 1 = 53.
int DateTime::IsoWeek() const {
    const int64_t thursday = IsoThursday(DaysSinceEpoch(), DayOfWeek());
    const int64_t jan1 = DaysFromCivil(CivilFromDays(thursday).year, 1, 1);
    return static_cast<int>((thursday - jan1) / 7 + 1);
}

// Can differ from the year field around New Year: 2021-01-01 belongs to week year 2020, so pair
// IsoWeek with this.
int DateTime::IsoWeekYear() const {
    return static_cast<int>(CivilFromDays(IsoThursday(DaysSinceEpoch(), DayOfWeek())).year);
}

std::string DateTime::ToDdMmYyyy() const {
    // The round trip brings out-of-range fields into normal form before printing.
    const DateTime t = FromEpochSeconds(ToEpochSeconds());
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.day, t.month, t.year);
    return buffer;
}

std::string DateTime::ToGeneralString() const {
    const DateTime t = FromEpochSeconds(ToEpochSeconds());
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12,
                  t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::string DateTime::ToIsoString() const {
    const DateTime t = FromEpochSeconds(ToEpochSeconds());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

// Compares moments, not fields, so 24:00 on one day equals 00:00 on the next. The fraction decides
// only between equal whole seconds.
std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
    if (const auto c = ToEpochSeconds() <=> other.ToEpochSeconds(); c != 0) return c;
    if (fraction_ < other.fraction_) return std::strong_ordering::less;
    if (fraction_ > other.fraction_) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

}  // namespace engine
