#pragma once
// Draws the weekly challenge records: one random sequence for all the weeks of a run, so a seed gives
// the same files every time. Each week: tiles, starting point, explored cells, its one goal, start
// counts, disasters, then the start year (content/challenge/README.md).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "board/TileManager.h"
#include "challenge-gen/GeneratorSettings.h"
#include "engine/core/Random.h"
#include "model/ChallengeMapData.h"
#include "scenes/TileContent.h"

namespace engine {
class IFileSystem;
}

namespace kemet::challenge_gen {

inline constexpr int32_t kSide = 10;  // the week record's map (model/ChallengeMapData.h)
inline constexpr int32_t kCells = kSide * kSide;
inline constexpr int32_t kWeeks = 54;  // files 0.json to 53.json
// A disaster is on for the week when its drawn fraction reaches this.
inline constexpr float kDisasterThreshold = 0.3f;

class ChallengeGenerator {
  public:
    // Log lines go to engine::Log and, when `echo` is given, to it as well. Throws
    // std::invalid_argument for settings CheckGeneratorSettings refuses.
    ChallengeGenerator(GeneratorSettings settings, uint64_t seed, std::ostream* echo = nullptr);

    // The next week's record. The start counts whose range is not drawn keep the week before's.
    ChallengeMapData NextWeek();

  private:
    struct Counts {
        int32_t pop = 0, food = 0, wood = 0, stone = 0, gold = 0, faith = 0;
    };

    std::vector<TileType> DrawTiles();
    void DrawCount(const DrawRange& range, int32_t& count);

    GeneratorSettings settings_;
    engine::Random random_;
    std::ostream* echo_;
    Counts counts_;
};

// The shipped tile templates as the map's registry holds them, to check records the way the game does.
struct TileTemplates {
    std::unique_ptr<TileCatalogue> catalogue;
    TileTemplateDictionary dictionary;  // points into catalogue
    std::string error;                  // empty when loaded

    explicit operator bool() const { return catalogue != nullptr; }
};
TileTemplates LoadTileTemplates(const std::filesystem::path& dir);

struct GenerateResult {
    int32_t written = 0;
    std::string error;  // one line; empty on success
};

// Draws weeks 0 to 53 and checks every record as the game reads it (parsed back from its text, then
// ValidateChallengeData). Only when all pass are the files written, each "<week>.json" atomically
// through `files` (relative paths land in its data folder). A refused week writes nothing.
GenerateResult GenerateWeekFiles(const GeneratorSettings& settings, uint64_t seed,
                                 const TileTemplateDictionary& templates, engine::IFileSystem& files,
                                 std::ostream* echo = nullptr);

}  // namespace kemet::challenge_gen
