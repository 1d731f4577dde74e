#include "engine/core/DateTime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DateCulture.h"

namespace engine {

namespace {

using namespace std::chrono;

constexpr int64_t kSecondsPerDay = 86400;
// Sub-second steps that land this close to a whole second are taken as that second, so sums such as
// 60 x (1/60) do not fall a hair short of it.
constexpr double kSnap = 1e-9;
// About 30 million years: far past any date the game meets, and safe from int64 overflow.
constexpr double kMaxStep = 1e15;

// The calendar std::chrono::year holds (-32767..32767); instants outside it are held at its ends, so a
// wild step never wraps a year around.
constexpr int64_t kMinSeconds =
    sys_days{year::min() / January / 1}.time_since_epoch().count() * kSecondsPerDay;
constexpr int64_t kMaxSeconds =
    (sys_days{year::max() / December / 31}.time_since_epoch().count() + 1) * kSecondsPerDay - 1;

// Rounds down where plain division rounds towards zero, so moments before 1970 land on the right
// day: -1 second over 86400 gives day -1, not 0. b must not be zero.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Seconds since 1970-01-01 of a civil date and time whose parts may be out of range: months carry into
// years, and days, hours, minutes and seconds count on from the first of the month.
int64_t CivilSeconds(int64_t y, int64_t m, int64_t d, int64_t h, int64_t mi, int64_t s) {
    const int64_t monthIndex = y * 12 + (m - 1);
    const int64_t wholeYear = FloorDiv(monthIndex, 12);
    if (wholeYear < static_cast<int>(year::min())) return kMinSeconds;
    if (wholeYear > static_cast<int>(year::max())) return kMaxSeconds;
    const auto monthOfYear = static_cast<unsigned>(monthIndex - wholeYear * 12 + 1);
    const sys_days first{year{static_cast<int>(wholeYear)} / month{monthOfYear} / 1};
    const int64_t seconds =
        (first.time_since_epoch().count() + d - 1) * kSecondsPerDay + h * 3600 + mi * 60 + s;
    return std::clamp(seconds, kMinSeconds, kMaxSeconds);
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

bool DateTime::IsLeapYear(int y) {
    return std::chrono::year{y}.is_leap();
}

int DateTime::DaysInMonth(int y, int m) {
    if (m < 1 || m > 12) return 0;
    return static_cast<int>(static_cast<unsigned>(
        (std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} / last).day()));
}

DateTime DateTime::FromCivil(int y, int m, int d, int h, int mi, int s) {
    return FromEpochSeconds(CivilSeconds(y, m, d, h, mi, s));
}

DateTime DateTime::FromDay(sys_days day) {
    return FromEpochSeconds(day.time_since_epoch().count() * kSecondsPerDay);
}

DateTime DateTime::FromEpochSeconds(int64_t secondsSinceEpoch) {
    const sys_seconds instant{seconds{std::clamp(secondsSinceEpoch, kMinSeconds, kMaxSeconds)}};
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{instant - day};
    DateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(time.hours().count());
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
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
    if (!std::isfinite(seconds)) return *this;
    if (seconds > kMaxStep) seconds = kMaxStep;
    if (seconds < -kMaxStep) seconds = -kMaxStep;
    const double total = fraction_ + seconds;
    const double whole = std::floor(total + kSnap);
    double rest = total - whole;
    if (rest < kSnap) rest = 0.0;
    // Within the same second (59 of a second's 60 frames) the calendar fields stand.
    if (whole == 0.0) {
        DateTime t = *this;
        t.fraction_ = rest;
        return t;
    }
    DateTime t = FromEpochSeconds(ToEpochSeconds() + static_cast<int64_t>(whole));
    t.fraction_ = rest;
    return t;
}

sys_days DateTime::Day() const {
    return floor<days>(sys_seconds{seconds{ToEpochSeconds()}});
}

int64_t DateTime::DaysSinceEpoch() const {
    return Day().time_since_epoch().count();
}

int64_t DateTime::ToEpochSeconds() const {
    return CivilSeconds(year, month, day, hour, minute, second);
}

int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday{Day()}.c_encoding());
}

int DateTime::DayOfYear() const {
    const sys_days today = Day();
    return static_cast<int>((today - sys_days{year_month_day{today}.year() / January / 1}).count() + 1);
}

namespace {

// The Thursday of the ISO week holding `day`: its year is the week's year.
sys_days IsoThursday(sys_days day) {
    return day - (weekday{day} - Monday) + days{3};
}

}  // namespace

int DateTime::IsoWeek() const {
    const sys_days thursday = IsoThursday(Day());
    const sys_days jan1{year_month_day{thursday}.year() / January / 1};
    return static_cast<int>((thursday - jan1).count() / 7 + 1);
}

int DateTime::IsoWeekYear() const {
    return static_cast<int>(year_month_day{IsoThursday(Day())}.year());
}

std::string DateTime::ToDdMmYyyy() const {
    return FormatDate(*this, "dd.MM.yyyy");
}

std::string DateTime::ToGeneralString() const {
    return FormatDate(*this, UsDateCulture());
}

std::string DateTime::ToIsoString() const {
    return FormatDate(*this, "yyyy-MM-ddTHH:mm:ss");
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
