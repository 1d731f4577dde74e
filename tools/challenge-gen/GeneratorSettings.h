#pragma once
// What the week files are drawn from: content/challenge/generator.json (every key is described in
// content/challenge/README.md).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/TileType.h"

namespace kemet::challenge_gen {

// Draws fall in [from, to).
struct DrawRange {
    int32_t from = 0;
    int32_t to = 0;
};

struct GeneratorSettings {
    // Parallel lists: tileRanges[i] says how many tiles of tileTypes[i] a week draws; a range with
    // to == 0 is skipped.
    std::vector<TileType> tileTypes;
    std::vector<DrawRange> tileRanges;
    // In thousands.
    DrawRange popGoalRange, foodGoalRange, woodGoalRange, stoneGoalRange, goldGoalRange, faithGoalRange;
    // In tens; a range with to <= 0 is not drawn and the count keeps its value from the week before.
    DrawRange popCountRange, foodCountRange, woodCountRange, stoneCountRange, goldCountRange, faithCountRange;
    // In hundreds.
    DrawRange startYearRange;
};

// Why these settings would make a week the game cannot use, as "<entry>: <what>", or empty.
std::string CheckGeneratorSettings(const GeneratorSettings& settings);

struct SettingsResult {
    std::optional<GeneratorSettings> settings;
    std::string error;  // "<file>: <entry>: <what>", one line

    explicit operator bool() const { return settings.has_value(); }
};

// Every key is required and no other is allowed; the settings must also pass CheckGeneratorSettings.
SettingsResult LoadGeneratorSettings(const std::filesystem::path& file);

}  // namespace kemet::challenge_gen
