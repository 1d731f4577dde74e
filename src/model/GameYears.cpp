#include "model/GameYears.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kemet {

double GameYears(double gameSeconds) {
    return gameSeconds / kGameSecondsPerYear;
}

std::string FormatGameYears(double gameSeconds) {
    double years = GameYears(gameSeconds);
    if (std::isfinite(years)) {
        // Scores come in tenths of a second, so 19.8 s is exactly 0.55 years, though no float or double
        // holds it so: a half is known as one within the slack and goes to the even tenth, as an exact
        // half such as 20.25 always did. The board, the best time and the win screen then show one score
        // alike. A float holds seconds to about 6e-8 of themselves; tenth-second scores lie 1/36 of a
        // tenth apart.
        const double tenths = years * 10;
        const double slack = std::min(0.01, 2e-7 * std::max(1.0, std::fabs(tenths)));
        const double whole = std::floor(tenths);
        double rounded = std::floor(tenths + 0.5);
        if (std::fabs(tenths - whole - 0.5) <= slack) rounded = std::fmod(whole, 2) == 0 ? whole : whole + 1;
        years = rounded / 10;
    }
    // to_chars never looks at the process locale, so the mark is "." everywhere.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, years, std::chars_format::fixed, 1);
    if (result.ec != std::errc()) return {};  // past 10^60 years
    return std::string(buffer, result.ptr);
}

}  // namespace kemet
