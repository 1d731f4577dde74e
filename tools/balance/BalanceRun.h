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

struct BalanceRun {
    std::vector<RegionRuns> regions;  // the campaign regions, then the weeks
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

// A path as the report shows it: from the source tree's root when it lies inside it.
std::string ShownPath(const std::filesystem::path& path);

// The weeks a run plays: `count` of the shipped ones, spread over the year.
std::vector<int32_t> WeeksToPlay(const std::vector<int32_t>& shipped, int32_t count);

}  // namespace kemet::balance
