#pragma once
// What the bot knows of the rules before it plays: the tile templates, the levels and the scene's
// explore price, read from the content folder as a player reads the encyclopedia and the objective.
// The live game is only ever seen through the driver's state.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "balance/Amounts.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet::balance {

// Which neighbours add to a producer's cycle.
enum class RangeRule {
    kNone,
    kAdjacentWheat,
    kAdjacentTrees,
    kAroundTrees,
    kAroundHouses,
    kAdjacentMountains,
    kAroundMountains,
    kAdjacentGardens
};

struct BuildRule {
    TileType target = TileType::None;
    Amounts cost{};
    TileType neighbour = TileType::None;  // an explored orthogonal neighbour of this kind is required
    bool isWonder = false;
};

struct TileRule {
    TileType kind = TileType::None;
    TileType tileType = TileType::None;  // what the neighbour rules test
    bool isBuild = false;
    bool chopable = false, harvestable = false, butcherable = false, recruitable = false, upgradable = false;
    Amounts production{};  // per cycle
    float cycle = 0;       // game seconds
    int32_t rangeBonus = 0;
    RangeRule range = RangeRule::kNone;
    Resource rangeResource = kFood;  // the amount the neighbours add to
    // The terrain actions: what each costs and gives.
    Amounts chopCost{}, chopYield{}, harvestCost{}, harvestYield{}, butcherCost{}, butcherYield{};
    Amounts recruitCost{}, recruitYield{};
    std::vector<BuildRule> builds;
};

struct LevelRule {
    int32_t levelID = 0;
    std::string levelName;  // "saqqara.name"
    std::string title;      // the region's name as the menu shows it, or "week 12"
    Amounts goals{};        // a resource goal of 0 is none
    int32_t villasGoal = 0;
    std::vector<GridCell> wonderPositions;
    int32_t fires = 0, floods = 0, plagues = 0;  // base tiles struck by one event; 0 switches it off
    float startDisasterTime = 0;
    float plagueSpreadTime = 0;  // game seconds between two reaches of a plague
};

// One quest of the daily or weekly pool, as content/quests/quests.json has it.
struct QuestRule {
    std::string questName;  // the stem of its stored counter, "goldminesQ"
    bool weekly = false;
    int32_t goalCount = 0;
    std::string firstRegion;  // "aburawash"
    int32_t firstLevel = -1;  // its level id; -1 when no level has that name
    // What one game is to do of it: all of a daily quest; a day's share, a seventh rounded up, of a
    // weekly one.
    int32_t AimOfAGame() const { return weekly ? (goalCount + 6) / 7 : goalCount; }
};

// "150 food", "2 grand villas", "1 wonder"; several goals joined by " or ".
std::string GoalText(const LevelRule& level);

class RuleBook {
  public:
    // Null with the reason when the folder lacks a file the bot needs or one cannot be read.
    static std::optional<RuleBook> Load(const std::filesystem::path& contentDir, std::string* error);

    const TileRule* Tile(TileType kind) const;
    const TileRule* Tile(int32_t tileID) const;
    // Campaign regions by id; the weekly challenge is not among them.
    const LevelRule* Level(int32_t levelID) const;
    // The weekly challenge of a week file (content/streaming/W.json) on the challenge template;
    // null with the reason when there is no such file or it cannot be read.
    std::optional<LevelRule> Week(int32_t week, std::string* error) const;
    // What building `kind` costs where it is first offered; zero for a kind nobody builds.
    Amounts PriceOf(TileType kind) const;
    // The daily pool, then the weekly one.
    const std::vector<QuestRule>& quests() const { return quests_; }
    // The week numbers that have a file, in order; empty when none is shipped.
    const std::vector<int32_t>& weeks() const { return weeks_; }
    const Amounts& exploreCost() const { return exploreCost_; }
    // The buildings that raise the fire or the plague risk by 5 instead of 1 (the scene's lists).
    const std::vector<TileType>& fireBoosting() const { return fireBoosting_; }
    const std::vector<TileType>& plagueBoosting() const { return plagueBoosting_; }
    int32_t gridSize() const { return gridSize_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

  private:
    bool ReadQuests(const std::filesystem::path& file, std::string* error);

    std::filesystem::path contentDir_;
    std::array<std::optional<TileRule>, kLastTileKind + 1> tiles_;
    std::vector<LevelRule> levels_;
    std::optional<LevelRule> challenge_;
    std::vector<int32_t> weeks_;
    std::vector<QuestRule> quests_;
    Amounts exploreCost_{};
    std::vector<TileType> fireBoosting_, plagueBoosting_;
    int32_t gridSize_ = 10;
};

}  // namespace kemet::balance
