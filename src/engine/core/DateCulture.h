#pragma once
// How a culture writes a date and time: the general form (short date, long time) of the five cultures
// the interface speaks. A table of five patterns rather than ICU: the game needs nothing else from it, and
// the table is the same in the desktop and the browser build, where ICU and its data would have to be
// built and shipped as well.
//
// Pattern letters, as .NET and CLDR spell them: d and dd the day, M and MM the month, yyyy the year (at
// least four digits), H and HH the hour 0..23, h and hh the hour 1..12, mm the minutes, ss the seconds,
// tt the AM/PM designator. A doubled letter pads to two digits. Any other character is written as it
// stands.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace engine {

struct DateCulture {
    std::string_view name;     // "cs-CZ"
    std::string_view pattern;  // "d. M. yyyy H:mm:ss"
    std::string_view am;       // for "tt"; empty where the clock runs to 24
    std::string_view pm;
};

// en-US, "M/d/yyyy h:mm:ss tt": the form every save was written in before dates followed the language.
const DateCulture& UsDateCulture();
// en-US, cs-CZ, de-DE, es-ES and ru-RU.
std::span<const DateCulture> DateCultures();
// The culture of that name, or nullptr.
const DateCulture* FindDateCulture(std::string_view name);

std::string FormatDate(const DateTime& t, std::string_view pattern, std::string_view am = "AM",
                       std::string_view pm = "PM");
std::string FormatDate(const DateTime& t, const DateCulture& culture);
// Text in the culture's pattern, as FormatDate writes it (one- or two-digit fields where the pattern
// has a single letter); nullopt for anything else or a date that does not exist.
std::optional<DateTime> ParseDate(std::string_view text, const DateCulture& culture);

}  // namespace engine
