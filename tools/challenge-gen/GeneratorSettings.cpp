/*
 * Reads the generator's settings from a JSON file and refuses those the draws could not use. One
 * table of named ranges drives both the loading and the checking, so a key, its member and its
 * rules stay together. Loading turns a content error from parsing, reading or checking into one
 * error text, and hands out settings only when all of it passed. The check also stands alone,
 * since the generator's constructor runs it on settings that need not come from a file.
 */
#include "challenge-gen/GeneratorSettings.h"

#include <limits>
#include <utility>

#include "engine/services/Json.h"
#include "scenes/ContentReader.h"

namespace kemet::challenge_gen {

namespace {

// Chooses the rules in CheckGeneratorSettings: a goal must start above 0, a count may be switched
// off and otherwise may not be negative, and a year only needs ordered bounds that fit once
// multiplied.
enum class Use { kGoal, kCount, kYear };

// The member pointer lets one loop fill or check any range without naming it.
struct NamedRange {
    const char* key;
    DrawRange GeneratorSettings::*member;
    int32_t unit;  // what one step of the range is worth in the record
    Use use;
};

// Each unit has to match the factor ChallengeGenerator multiplies the draw by, or the overflow
// check tests the wrong number. The order decides which fault is reported first when there are
// several.
constexpr NamedRange kRanges[] = {
    {"popGoalRange", &GeneratorSettings::popGoalRange, 1000, Use::kGoal},
    {"foodGoalRange", &GeneratorSettings::foodGoalRange, 1000, Use::kGoal},
    {"woodGoalRange", &GeneratorSettings::woodGoalRange, 1000, Use::kGoal},
    {"stoneGoalRange", &GeneratorSettings::stoneGoalRange, 1000, Use::kGoal},
    {"goldGoalRange", &GeneratorSettings::goldGoalRange, 1000, Use::kGoal},
    {"faithGoalRange", &GeneratorSettings::faithGoalRange, 1000, Use::kGoal},
    {"popCountRange", &GeneratorSettings::popCountRange, 10, Use::kCount},
    {"foodCountRange", &GeneratorSettings::foodCountRange, 10, Use::kCount},
    {"woodCountRange", &GeneratorSettings::woodCountRange, 10, Use::kCount},
    {"stoneCountRange", &GeneratorSettings::stoneCountRange, 10, Use::kCount},
    {"goldCountRange", &GeneratorSettings::goldCountRange, 10, Use::kCount},
    {"faithCountRange", &GeneratorSettings::faithCountRange, 10, Use::kCount},
    {"startYearRange", &GeneratorSettings::startYearRange, 100, Use::kYear},
};

// A map holds 100 cells; far more of one kind is a typing error, and would only cost memory.
constexpr int32_t kMaxTilesOfOneKind = 10000;

std::string Text(DrawRange r) {
    return "[" + std::to_string(r.from) + ", " + std::to_string(r.to) + ")";
}

bool FitsTimes(int32_t value, int32_t unit) {
    // Widened before multiplying, so the product itself cannot overflow: 3000000 times 1000 is
    // 3000000000, which is past the int32_t limit and gives false.
    const int64_t v = static_cast<int64_t>(value) * unit;
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

DrawRange ReadRange(const ContentReader& r, const engine::Json& value, const std::string& entry) {
    static const std::string kExpected = "expected a range [x, y] of two whole numbers";
    // The reads of value[0] and value[1] below count on Fail not returning.
    if (!value.is_array() || value.size() != 2) r.Fail(entry, kExpected);
    DrawRange range;
    // A bound of the wrong type is reported again through Fail, so that the message names the
    // entry as well as the JSON fault.
    try {
        engine::json_detail::Read(value[0], range.from);
        engine::json_detail::Read(value[1], range.to);
    } catch (const engine::JsonError& e) {
        r.Fail(entry, kExpected + ": " + e.Message());
    }
    return range;
}

}  // namespace

std::string CheckGeneratorSettings(const GeneratorSettings& s) {
    // Comes first because the lists are paired by position; with unequal lengths the entry numbers
    // in later messages would mean little.
    if (s.tileTypes.size() != s.tileRanges.size())
        return "tileRanges: " + std::to_string(s.tileRanges.size()) + " ranges for " +
               std::to_string(s.tileTypes.size()) + " tileTypes: expected one range per tile kind";
    for (std::size_t i = 0; i < s.tileTypes.size(); ++i) {
        const std::string entry = "tileTypes[" + std::to_string(i) + "]: ";
        if (s.tileTypes[i] == TileType::None) return entry + "None names no tile";
        if (s.tileTypes[i] == TileType::Camp)
            return entry + "Camp is never drawn: every week has exactly one, on its starting cell";
    }
    for (std::size_t i = 0; i < s.tileRanges.size(); ++i) {
        const DrawRange r = s.tileRanges[i];
        // Matches the skip in DrawTiles, and comes before the other tests so that a switched-off
        // range such as [5, 0) passes.
        if (r.to == 0) continue;  // skipped
        const std::string entry = "tileRanges[" + std::to_string(i) + "]: " + Text(r) + ": ";
        if (r.to < r.from) return entry + "the upper bound is below the lower bound";
        if (r.from < 0) return entry + "a number of tiles cannot be negative";
        // The limit is on the bound, not the draw: 10000 passes and 10001 is refused.
        if (r.to > kMaxTilesOfOneKind)
            return entry + "more than " + std::to_string(kMaxTilesOfOneKind) + " tiles of one kind";
    }
    for (const NamedRange& n : kRanges) {
        const DrawRange r = s.*(n.member);
        const std::string entry = std::string(n.key) + ": " + Text(r) + ": ";
        // Any goal may be the week's one goal, so every one of them must be a real goal.
        if (n.use == Use::kGoal && r.from <= 0)
            return entry + "starts at " + std::to_string(r.from) + ": a week with this goal would have none";
        // Has to come before the order test, or a count switched off as [5, 0) would be refused.
        if (n.use == Use::kCount && r.to <= 0) continue;  // not drawn
        if (r.to < r.from) return entry + "the upper bound is below the lower bound";
        if (n.use == Use::kCount && r.from < 0) return entry + "a start count cannot be negative";
        // The upper bound is tested although it is never drawn, which is slightly strict: with
        // unit 1000 a bound of 2147483 passes, but 2147484 is refused even though the largest draw
        // would still fit.
        if (!FitsTimes(r.from, n.unit) || !FitsTimes(r.to, n.unit))
            return entry + "too large once multiplied by " + std::to_string(n.unit);
    }
    return {};
}

// Builds the settings in a local and moves them into the result as the last step, so a failure
// leaves result.settings empty, never half filled.
SettingsResult LoadGeneratorSettings(const std::filesystem::path& file) {
    SettingsResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader r(json, file.string());
        GeneratorSettings s;
        s.tileTypes = r.KindList("tileTypes", true, true);
        const engine::Json tileRanges = r.Required<engine::Json>("tileRanges");
        if (!tileRanges.is_array()) r.Fail("tileRanges", "expected an array of ranges [x, y]");
        for (std::size_t i = 0; i < tileRanges.size(); ++i)
            s.tileRanges.push_back(ReadRange(r, tileRanges[i], "tileRanges[" + std::to_string(i) + "]"));
        for (const NamedRange& n : kRanges)
            s.*(n.member) = ReadRange(r, r.Required<engine::Json>(n.key), n.key);
        // Takes no list of keys, so it has to follow all the reads above; a new key must be read
        // before this call.
        r.RejectUnknownKeys();
        // A failed check is thrown as a ContentError so that it ends in the same handler as a
        // reading fault, with the file's name in front.
        if (const std::string fault = CheckGeneratorSettings(s); !fault.empty())
            throw ContentError(file.string() + ": " + fault);
        result.settings = std::move(s);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet::challenge_gen
