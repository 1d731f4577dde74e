#pragma once
// What the level's goal still asks for, as amounts of the six resources, and the estimate the bot
// steers by: the game seconds until every wanted amount is in hand at the current rates.
#include <optional>
#include <string>
#include <vector>

#include "balance/Amounts.h"
#include "balance/Board.h"
#include "balance/RuleBook.h"

namespace kemet::balance {

// One way the level can be won (a level with several goals is won by any one).
struct GoalPlan {
    std::string name;  // "150 food", "2 grand villas", "1 wonder"
    Amounts needs{};
    // The upgrades and wonders the goal counts: the kinds whose building is a goal step.
    std::vector<TileType> steps;
    int32_t housesMissing = 0;  // houses to build before they can be upgraded
};

// Every goal the board's goals name, each with what is still missing; empty once nothing is asked.
std::vector<GoalPlan> GoalPlans(const Board& b, const RuleBook& rules);

// Game seconds until `needs` is in hand: the slowest resource's wait, plus a little of the others'.
// A resource nothing produces counts as produced at a crawl, so any start on it is worth a lot.
double Eta(const Amounts& have, const Rates& rates, const Amounts& needs);

// How far the board is towards its goals, for a report: "food 120/150", "grand villas 1/2 ...".
std::string Progress(const Board& b, const RuleBook& rules);

}  // namespace kemet::balance
