/*
 * Prepares a save's date for display and looks for values the game could not play on with. Both
 * checks leave the save unchanged and return the first fault as text, or an empty string when they
 * find none. Neither calls the other, so a caller who wants both must run both.
 */
#include "model/SaveData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace kemet {

namespace {

std::string CountFault(const char* name, int32_t value) {
    if (value >= 0 && value <= kMaxSavedCount) return {};
    return std::string(name) + " is " + std::to_string(value) + ", outside 0.." +
           std::to_string(kMaxSavedCount);
}

std::string TimeFault(const char* name, float value) {
    // The cap converts to float exactly, so a time of 1,000,000,000 still passes.
    if (std::isfinite(value) && value >= 0 && value <= static_cast<float>(kMaxSavedCount)) return {};
    return std::string(name) + " is " + std::to_string(value) + ", not a time the game can hold";
}

}  // namespace

std::string ShownSaveDate(const SaveData& save, const engine::DateCulture& culture) {
    // The stamp comes first because its form does not depend on a language; the older date text is
    // tried only when the stamp cannot be parsed.
    if (auto stamp = engine::DateTime::ParseIso(save.savedAt)) return engine::FormatDate(*stamp, culture);
    if (auto us = engine::ParseDate(save.date, engine::UsDateCulture()))
        return engine::FormatDate(*us, culture);
    return save.date;
}

// A flood drains back to the tile it covers; one with nothing under it could never end.
std::string CheckFloodGround(const SaveData& save) {
    // Only cells present in both matrices are compared. A difference in length is not reported
    // here.
    const std::size_t n = std::min(save.buildingsMatrix.size(), save.originalTilesMatrix.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (save.buildingsMatrix[i] != TileType::Flood) continue;
        const TileType under = save.originalTilesMatrix[i];
        if (under == TileType::None || under == TileType::Flood)
            return "buildingsMatrix[" + std::to_string(i) + "] is a flood with no ground under it";
    }
    return {};
}

std::string CheckSaveRanges(const SaveData& save) {
    // All eight texts are built before the loop starts, and the first non-empty one in this order
    // is returned.
    for (std::string fault :
         {CountFault("timeCyclesCount", save.timeCyclesCount), CountFault("popCount", save.popCount),
          CountFault("foodCount", save.foodCount), CountFault("woodCount", save.woodCount),
          CountFault("stoneCount", save.stoneCount), CountFault("goldCount", save.goldCount),
          CountFault("faithCount", save.faithCount), TimeFault("seconds", save.seconds)}) {
        if (!fault.empty()) return fault;
    }
    if (save.months < 0 || save.months > 11)
        return "months is " + std::to_string(save.months) + ", outside 0..11";
    // Comparing with both limits avoids taking the absolute value, which would overflow for the
    // lowest int32.
    if (save.years < -kMaxSavedYear || save.years > kMaxSavedYear)
        return "years is " + std::to_string(save.years) + ", beyond " + std::to_string(kMaxSavedYear);
    // Timers may run below 0 for the frame a cycle ends in; they are never infinite or NaN.
    for (std::size_t i = 0; i < save.timesMatrix.size(); ++i) {
        const float t = save.timesMatrix[i];
        if (!std::isfinite(t) || std::fabs(t) > static_cast<float>(kMaxSavedCount))
            return "timesMatrix[" + std::to_string(i) + "] is " + std::to_string(t) +
                   ", not a time the game can hold";
    }
    return {};
}

}  // namespace kemet
