#include "engine/core/DateCulture.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// The general form of each culture: its short date with four-digit years and its long time (CLDR's
// patterns; en-US keeps the form the saves have always been written in).
constexpr std::array<DateCulture, 5> kCultures = {{
    {"en-US", "M/d/yyyy h:mm:ss tt", "AM", "PM"},
    {"cs-CZ", "d. M. yyyy H:mm:ss", "", ""},
    {"de-DE", "dd.MM.yyyy HH:mm:ss", "", ""},
    {"es-ES", "d/M/yyyy H:mm:ss", "", ""},
    {"ru-RU", "dd.MM.yyyy HH:mm:ss", "", ""},
}};

bool IsField(char c) {
    return c == 'd' || c == 'M' || c == 'y' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}

// One field of a pattern: its letter and how many times it is written.
struct Field {
    char letter;
    std::size_t width;
};

Field FieldAt(std::string_view pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at])
        ++end;
    return {pattern[at], end - at};
}

// A single letter writes as few digits as the value has, a doubled one two; the year at least its width.
std::size_t MinDigits(Field f) {
    return f.letter == 'y' ? f.width : f.width >= 2 ? 2 : 1;
}

int FieldValue(const DateTime& t, char letter) {
    switch (letter) {
        case 'd':
            return t.day;
        case 'M':
            return t.month;
        case 'y':
            return t.year;
        case 'H':
            return t.hour;
        case 'h':
            return t.hour % 12 == 0 ? 12 : t.hour % 12;
        case 'm':
            return t.minute;
        case 's':
            return t.second;
    }
    return 0;
}

void AppendNumber(std::string& out, int value, std::size_t minDigits) {
    if (value < 0) out.push_back('-');
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::abs(value));
    const auto count = static_cast<std::size_t>(written.ptr - digits);
    if (count < minDigits) out.append(minDigits - count, '0');
    out.append(digits, written.ptr);
}

// Reads `min` to `max` digits at `pos` (as many as there are, up to max).
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t min, std::size_t max, int& out) {
    std::size_t end = pos;
    while (end < text.size() && end - pos < max && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < min) return false;
    const auto read = std::from_chars(text.data() + pos, text.data() + end, out);
    if (read.ec != std::errc()) return false;
    pos = end;
    return true;
}

struct Parsed {
    int year = -1, month = -1, day = -1, hour = -1, minute = 0, second = 0;
    bool twelveHour = false;
    std::optional<bool> pm;
};

int* FieldSlot(Parsed& p, char letter) {
    switch (letter) {
        case 'd':
            return &p.day;
        case 'M':
            return &p.month;
        case 'y':
            return &p.year;
        case 'H':
        case 'h':
            return &p.hour;
        case 'm':
            return &p.minute;
        case 's':
            return &p.second;
    }
    return nullptr;
}

bool ReadField(std::string_view text, std::size_t& pos, Field f, const DateCulture& culture, Parsed& p) {
    if (f.letter == 't') {
        for (const bool pm : {false, true}) {
            const std::string_view mark = pm ? culture.pm : culture.am;
            if (!mark.empty() && text.substr(pos, mark.size()) == mark) {
                pos += mark.size();
                p.pm = pm;
                return true;
            }
        }
        return false;
    }
    // A single letter reads one or two digits, a doubled one exactly two; the year its width to five.
    if (f.letter == 'h') p.twelveHour = true;
    const std::size_t max = f.letter == 'y' ? 5 : 2;
    return ReadNumber(text, pos, MinDigits(f), max, *FieldSlot(p, f.letter));
}

}  // namespace

const DateCulture& UsDateCulture() {
    return kCultures[0];
}

std::span<const DateCulture> DateCultures() {
    return kCultures;
}

const DateCulture* FindDateCulture(std::string_view name) {
    for (const DateCulture& c : kCultures)
        if (c.name == name) return &c;
    return nullptr;
}

std::string FormatDate(const DateTime& t, std::string_view pattern, std::string_view am,
                       std::string_view pm) {
    // Normalised first, so hand-set fields print as the instant they stand for.
    const DateTime n = DateTime::FromEpochSeconds(t.ToEpochSeconds());
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        if (!IsField(pattern[at])) {
            out.push_back(pattern[at++]);
            continue;
        }
        const Field f = FieldAt(pattern, at);
        at += f.width;
        if (f.letter == 't')
            out.append(n.hour < 12 ? am : pm);
        else
            AppendNumber(out, FieldValue(n, f.letter), MinDigits(f));
    }
    return out;
}

std::string FormatDate(const DateTime& t, const DateCulture& culture) {
    return FormatDate(t, culture.pattern, culture.am, culture.pm);
}

std::optional<DateTime> ParseDate(std::string_view text, const DateCulture& culture) {
    const std::string_view pattern = culture.pattern;
    Parsed p;
    std::size_t pos = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        if (!IsField(pattern[at])) {
            if (pos >= text.size() || text[pos] != pattern[at]) return std::nullopt;
            ++pos;
            ++at;
            continue;
        }
        const Field f = FieldAt(pattern, at);
        at += f.width;
        if (!ReadField(text, pos, f, culture, p)) return std::nullopt;
    }
    if (pos != text.size() || p.year < 0 || p.year > 32767 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DateTime::DaysInMonth(p.year, p.month) || p.minute > 59 || p.second > 59)
        return std::nullopt;
    int hour = p.hour < 0 ? 0 : p.hour;
    if (p.twelveHour) {
        if (!p.pm || hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (*p.pm ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return DateTime::FromCivil(p.year, p.month, p.day, hour, p.minute, p.second);
}

}  // namespace engine
