/*
 * Draws the weekly challenge records from one seeded random sequence and writes them out as JSON
 * files. The generator carries two things from one week to the next, the position in the random
 * sequence and the start counts, so weeks must be drawn in order and none can be redrawn alone.
 * Adding, removing or moving a draw changes the files a seed gives from that point on.
 * GenerateWeekFiles holds all the texts in memory until each has passed the game's own check
 * against the tile templates, and only then starts writing.
 */
#include "challenge-gen/ChallengeGenerator.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "board/MapValidation.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"

namespace kemet::challenge_gen {

namespace {

std::size_t Index(int32_t x, int32_t y) {
    // x picks the block of ten and y the place inside it: (3, 4) is cell 34. Stepping y moves by 1
    // and stepping x by kSide, which the explored cells in NextWeek rely on.
    return static_cast<std::size_t>(x * kSide + y);
}

// Every line goes to the log; the tool shows them only with --verbose.
void Say(std::ostream* echo, const std::string& line) {
    engine::Log::Info(line);
    if (echo) *echo << line << '\n';
}

}  // namespace

ChallengeGenerator::ChallengeGenerator(GeneratorSettings settings, uint64_t seed, std::ostream* echo)
    : settings_(std::move(settings)), random_(seed), echo_(echo) {
    // Tests the member, because the parameter has already been moved from. Passing here is what
    // lets the draws index tileTypes by a tileRanges position and multiply without further checks.
    if (const std::string fault = CheckGeneratorSettings(settings_); !fault.empty())
        throw std::invalid_argument(fault);
}

// Returns exactly kCells tiles whatever the ranges add up to: 130 drawn tiles lose 30, while 80
// gain 20 Plain ones.
std::vector<TileType> ChallengeGenerator::DrawTiles() {
    std::vector<TileType> tiles;
    for (std::size_t i = 0; i < settings_.tileRanges.size(); ++i) {
        const DrawRange r = settings_.tileRanges[i];
        // A skipped kind takes no number from the random sequence, so switching one off also
        // shifts every later draw.
        if (r.to == 0) continue;
        const int n = random_.Range(r.from, r.to);
        tiles.insert(tiles.end(), static_cast<std::size_t>(n), settings_.tileTypes[i]);
    }
    Say(echo_, "Number of tiles before final modification - " + std::to_string(tiles.size()));
    // The tiles are still grouped by kind here. Without this shuffle the cut below would always
    // drop the kinds listed last.
    random_.Shuffle(tiles);
    if (tiles.size() > static_cast<std::size_t>(kCells)) {
        tiles.resize(kCells);
    } else {
        // The subtraction is unsigned; this branch has at most kCells tiles, so it cannot wrap.
        // With exactly 100 tiles it adds none.
        const std::size_t remaining = kCells - tiles.size();
        Say(echo_, "Remaining tiles " + std::to_string(remaining));
        tiles.insert(tiles.end(), remaining, TileType::Plain);
    }
    // Spreads the added Plain tiles, which would otherwise all sit at the end of the map. It also
    // runs after a cut, and so uses up random numbers in both cases.
    random_.Shuffle(tiles);
    Say(echo_, "Number of tiles after final modification - " + std::to_string(tiles.size()));
    return tiles;
}

void ChallengeGenerator::DrawCount(const DrawRange& range, int32_t& count) {
    // An undrawn count keeps its old value, which is 0 if no week has drawn it yet. A range [2, 5)
    // gives 20, 30 or 40.
    if (range.to > 0) count = random_.Range(range.from, range.to) * 10;
}

ChallengeMapData ChallengeGenerator::NextWeek() {
    ChallengeMapData record;  // the six goals start at 0
    record.originalTilesMatrix = DrawTiles();

    const int32_t x = random_.Range(0, kSide);
    const int32_t y = random_.Range(0, kSide);
    const std::size_t camp = Index(x, y);
    // Replaces whatever tile was drawn for this cell, so a week can hold one tile fewer of some
    // kind than was drawn.
    record.originalTilesMatrix[camp] = TileType::Camp;

    record.exploredMatrix.assign(kCells, false);
    record.exploredMatrix[camp] = true;
    // The edge tests stop a neighbour from landing on the wrong cell: for a camp at (3, 0), cell
    // 30, camp - 1 would be 29, which is (2, 9) on the far side of the map. For x they keep the
    // index inside the matrix.
    if (y > 0) record.exploredMatrix[camp - 1] = true;
    if (y < kSide - 1) record.exploredMatrix[camp + 1] = true;
    if (x > 0) record.exploredMatrix[camp - kSide] = true;
    if (x < kSide - 1) record.exploredMatrix[camp + kSide] = true;

    // One goal a week, in this order of kinds.
    const struct {
        int32_t ChallengeMapData::*goal;
        DrawRange GeneratorSettings::*range;
    } goals[] = {{&ChallengeMapData::popGoal, &GeneratorSettings::popGoalRange},
                 {&ChallengeMapData::foodGoal, &GeneratorSettings::foodGoalRange},
                 {&ChallengeMapData::woodGoal, &GeneratorSettings::woodGoalRange},
                 {&ChallengeMapData::stoneGoal, &GeneratorSettings::stoneGoalRange},
                 {&ChallengeMapData::faithGoal, &GeneratorSettings::faithGoalRange},
                 {&ChallengeMapData::goldGoal, &GeneratorSettings::goldGoalRange}};
    // The drawn number is a position in the table, so reordering its rows changes which goal a
    // seed gives.
    const auto& chosen = goals[random_.Range(0, 6)];
    const DrawRange goalRange = settings_.*(chosen.range);
    record.*(chosen.goal) = random_.Range(goalRange.from, goalRange.to) * 1000;

    // Wood is drawn before food; the order of these calls is part of what a seed means, unlike the
    // plain copies into the record further down.
    DrawCount(settings_.popCountRange, counts_.pop);
    DrawCount(settings_.woodCountRange, counts_.wood);
    DrawCount(settings_.foodCountRange, counts_.food);
    DrawCount(settings_.stoneCountRange, counts_.stone);
    DrawCount(settings_.faithCountRange, counts_.faith);
    DrawCount(settings_.goldCountRange, counts_.gold);

    const float fire = random_.Value();
    const float flood = random_.Value();
    const float plague = random_.Value();
    record.fire = fire >= kDisasterThreshold;
    record.flood = flood >= kDisasterThreshold;
    record.plague = plague >= kDisasterThreshold;
    // The three counts are drawn even when their disaster is off, so the outcome above does not
    // shift the later draws.
    record.initialFireCount = random_.Range(2, 5);
    record.initialPlagueCount = random_.Range(2, 5);
    record.initialFloodCount = random_.Range(2, 5);

    record.popCount = counts_.pop;
    record.foodCount = counts_.food;
    record.woodCount = counts_.wood;
    record.stoneCount = counts_.stone;
    record.goldCount = counts_.gold;
    record.faithCount = counts_.faith;
    record.startYear = random_.Range(settings_.startYearRange.from, settings_.startYearRange.to) * 100;
    return record;
}

TileTemplates LoadTileTemplates(const std::filesystem::path& dir) {
    TileTemplates result;
    TileContentResult loaded = LoadTileContent(dir, nullptr);
    if (!loaded) {
        result.error = loaded.error;
        return result;
    }
    // The catalogue moves to its final owner before the dictionary is filled. Moving a unique_ptr
    // leaves the object where it is, so the dictionary's pointers stay good when the result is
    // returned.
    result.catalogue = std::move(loaded.catalogue);
    for (int32_t v = kFirstTileKind; v <= kLastTileKind; ++v) {
        const auto kind = static_cast<TileType>(v);
        result.dictionary.Add(kind, result.catalogue->Get(kind));
    }
    return result;
}

GenerateResult GenerateWeekFiles(const GeneratorSettings& settings, uint64_t seed,
                                 const TileTemplateDictionary& templates, engine::IFileSystem& files,
                                 std::ostream* echo) {
    GenerateResult result;
    // Refused settings leave here as std::invalid_argument, not through result.error.
    ChallengeGenerator generator(settings, seed, echo);
    std::vector<std::string> texts;
    for (int32_t week = 0; week < kWeeks; ++week) {
        std::string text = engine::ToJson(generator.NextWeek());
        // Checked as the game will see it: read back from the text.
        const engine::JsonResult<ChallengeMapData> read = engine::FromJson<ChallengeMapData>(text);
        const std::string fault = read ? ValidateChallengeData(*read.value, kSide, templates) : read.error;
        if (!fault.empty()) {
            result.error = "week " + std::to_string(week) + " would be refused by the game: " + fault;
            return result;
        }
        texts.push_back(std::move(text));
    }
    // A failed write ends the run but leaves the earlier files in place: if week 7 fails, 0.json
    // to 6.json are written and written is 7.
    for (int32_t week = 0; week < kWeeks; ++week) {
        const std::string& text = texts[static_cast<std::size_t>(week)];
        Say(echo, text);
        std::string error;
        if (!files.WriteAtomic(std::to_string(week) + ".json", text, &error)) {
            result.error = error;
            return result;
        }
        ++result.written;
    }
    return result;
}

}  // namespace kemet::challenge_gen
