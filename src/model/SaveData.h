#pragma once
// The saved-game record, one JSON object per save file. Matrices hold one value per cell of the
// square map, cell (x, y) at index x * width + y.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateCulture.h"
#include "engine/services/Json.h"
#include "model/TileType.h"

namespace kemet {

struct SaveData {
    int32_t levelID = 0;  // -1 the weekly challenge, 0..8 the campaign regions
    int32_t timeCyclesCount = 0;
    int32_t years = 0;
    int32_t months = 0;
    float seconds = 0;
    int32_t popCount = 0;
    int32_t foodCount = 0;
    int32_t woodCount = 0;
    int32_t stoneCount = 0;
    int32_t goldCount = 0;
    int32_t faithCount = 0;
    std::vector<TileType> originalTilesMatrix;  // kind kept under the cell's tile, None when none
    std::vector<TileType> buildingsMatrix;      // the cell's own kind
    std::vector<bool> exploredMatrix;
    std::vector<bool> fireMatrix;
    std::vector<bool> plagueMatrix;
    std::vector<float> timesMatrix;  // actionTimer, seconds
    std::string date;                // in the culture of the language it was saved in; shown only
    std::string campaignName;        // the level's name key
    // The challenge save only: the ISO week and week-year the challenge was started in, written as the
    // extra keys below (not part of the record, so older readers and campaign saves never see them).
    // 0 when a save has none: it is this week's.
    int32_t challengeWeek = 0;
    int32_t challengeWeekYear = 0;
    // And the board of the day it was started (the week id the menu showed), 0 when a save has none.
    int32_t challengeWeekID = 0;
    // Both saves: whether the level's one spin of the wheel was used, an extra key too ("not spun" in
    // a save without it).
    bool wheelSpun = false;
    // Both saves: the local time of the save as "yyyy-MM-ddTHH:mm:ss", an extra key too, so the load
    // panel can show it in whatever language the player reads now; empty in older saves.
    std::string savedAt;
};

inline constexpr const char* kChallengeWeekKey = "challengeWeek";
inline constexpr const char* kChallengeWeekYearKey = "challengeWeekYear";
inline constexpr const char* kChallengeWeekIDKey = "challengeWeekID";
inline constexpr const char* kWheelSpunKey = "wheelSpun";
inline constexpr const char* kSavedAtKey = "savedAt";

// The largest count, month total or elapsed time a save may hold: far beyond any real game, far enough
// below the limits of int32 that production can never overflow it.
inline constexpr int32_t kMaxSavedCount = 1'000'000'000;
inline constexpr int32_t kMaxSavedYear = 1'000'000;  // |years|, either side of the common era

// The save's date as the load panel shows it, in the culture given: the stamp of the save, or a date in
// the en-US form the saves used to be written in, read and written anew; any other text as it stands.
std::string ShownSaveDate(const SaveData& save, const engine::DateCulture& culture);

// A cell whose flood has nothing to drain back to (no underlying kind, or a flood), in words; empty
// when every flood has ground under it.
std::string CheckFloodGround(const SaveData& save);

// The numbers of a save outside what the game can hold (a count below 0 or above the cap, a month outside
// 0..11, a time that is not a finite number), in words; empty when they all fit.
std::string CheckSaveRanges(const SaveData& save);

KEMET_JSON_RECORD(SaveData, levelID, timeCyclesCount, years, months, seconds, popCount, foodCount, woodCount,
                  stoneCount, goldCount, faithCount, originalTilesMatrix, buildingsMatrix, exploredMatrix,
                  fireMatrix, plagueMatrix, timesMatrix, date, campaignName)

}  // namespace kemet
