#pragma once
// The whole balance run: every region (or one) over seeds 1..N, played by the bot and left idle,
// then a few challenge weeks when week files are shipped.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "balance/BalanceOptions.h"
#include "balance/Match.h"
#include "balance/RuleBook.h"

namespace kemet::balance {

struct RegionRuns {
    std::string name;  // "Saqqara", "week 12"
    int32_t level = 0;
    int32_t week = 0;
    std::string goal;     // "150 food"
    std::string skipped;  // why nothing was played; empty when it was
    std::vector<uint64_t> seeds;
    std::vector<MatchResult> played, idle;  // one per seed, in seed order
};

// One quest of the pools played for in its first region, a game a seed: does a winning game there
// reach the aim of one game (all of a daily quest, a day's share of a weekly one)?
struct QuestRuns {
    QuestRule quest;
    std::string region;   // the first region's name as the menu shows it
    int32_t aim = 0;      // what one game is to reach
    std::string skipped;  // why nothing was played; empty when it was
    std::vector<uint64_t> seeds;
    std::vector<MatchResult> played;  // one per seed, in seed order
    // Seeds whose game was won with the quest's counter at its aim.
    int32_t Done() const;
};

struct BalanceRun {
    std::vector<RegionRuns> regions;  // the campaign regions, then the weeks
    std::vector<QuestRuns> quests;    // the daily pool, then the weekly one
    std::string weeksNote;            // why no week was played, when none was
    double wallSeconds = 0;
    double gameYears = 0;  // game time of every run, played and idle
    int32_t runs = 0;
};

// progress: one line a region as it finishes, or null.
BalanceRun RunBalance(const RuleBook& rules, const BalanceOptions& options, std::ostream* progress);

// One region (level 0..8) or week (level -1) over the seeds, played and idle.
RegionRuns PlayRegion(const RuleBook& rules, int32_t level, int32_t week, const std::vector<uint64_t>& seeds,
                      const MatchOrder& base, bool withIdle);

// One quest in its first region over the seeds. With `untilDone`, seeds stop at the first game that
// does it (the tests' quick proof).
QuestRuns PlayQuest(const RuleBook& rules, const QuestRule& quest, const std::vector<uint64_t>& seeds,
                    const MatchOrder& base, bool untilDone = false);

// A path as the report shows it: from the source tree's root when it lies inside it.
std::string ShownPath(const std::filesystem::path& path);

// The weeks a run plays: `count` of the shipped ones, spread over the year.
std::vector<int32_t> WeeksToPlay(const std::vector<int32_t>& shipped, int32_t count);

}  // namespace kemet::balance
