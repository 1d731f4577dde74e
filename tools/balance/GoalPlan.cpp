/*
 * Turns a board's goals into plans with their resource needs, and scores how long such needs would
 * take to meet. GoalPlans collects the wonder plan, the villa plan and one plan per resource goal;
 * Eta then sets needs against stock and rates. Needs are gross amounts, because Eta does the
 * subtraction of what is in stock. Progress reports the same goals as text.
 */
#include "balance/GoalPlan.h"

#include <algorithm>

namespace kemet::balance {

namespace {

constexpr double kCrawl = 1.0 / 600;  // a resource nothing yields: one unit in ten minutes
// The goal waits for its slowest resource; the others count a little, so that their producers get
// built before they are the slowest.
constexpr double kOthers = 0.2;

// The result points into the rule book. It is null when `from` has no rule or cannot be built into
// `to`.
const BuildRule* BuildOf(const RuleBook& rules, TileType from, TileType to) {
    const TileRule* t = rules.Tile(from);
    if (!t) return nullptr;
    for (const BuildRule& b : t->builds)
        if (b.target == to) return &b;
    return nullptr;
}

void Add(Amounts& a, const Amounts& b, int32_t times = 1) {
    for (int r = 0; r < kResourceCount; ++r)
        a[r] += b[r] * times;
}

std::optional<GoalPlan> WonderPlan(const Board& b, const RuleBook& rules) {
    // Only wonders still to be built are paid for: a goal of 3 with 1 built needs twice the cost.
    const int32_t left = b.wondersGoal - b.wondersBuilt;
    if (b.wondersGoal <= 0 || left <= 0) return std::nullopt;
    const BuildRule* wonder = BuildOf(rules, TileType::Sacred, TileType::Wonder);
    if (!wonder) return std::nullopt;
    GoalPlan p;
    p.name = std::to_string(b.wondersGoal) + (b.wondersGoal == 1 ? " wonder" : " wonders");
    Add(p.needs, wonder->cost, left);
    p.steps = {TileType::Wonder};
    return p;
}

// The grand villas still missing, made from the most advanced houses first.
std::optional<GoalPlan> VillaPlan(const Board& b, const RuleBook& rules) {
    int32_t left = b.villasGoal - b.Count(TileType::VillaPlus);
    if (b.villasGoal <= 0 || left <= 0) return std::nullopt;
    const BuildRule* toVilla = BuildOf(rules, TileType::House, TileType::Villa);
    const BuildRule* toPlus = BuildOf(rules, TileType::Villa, TileType::VillaPlus);
    const BuildRule* house = BuildOf(rules, TileType::Plain, TileType::House);
    // All three steps must exist in the rules, even when the board already has enough houses.
    if (!toVilla || !toPlus || !house) return std::nullopt;
    GoalPlan p;
    p.name = std::to_string(b.villasGoal) + " grand villas";
    p.steps = {TileType::Villa, TileType::VillaPlus};
    // With 5 missing, 2 villas and 1 house on the board, the villas need only the last upgrade,
    // the house needs both, and the remaining 2 need a house and both upgrades.
    const int32_t villas = std::min(left, b.Count(TileType::Villa));
    Add(p.needs, toPlus->cost, villas);
    left -= villas;
    const int32_t houses = std::min(left, b.Count(TileType::House));
    Add(p.needs, toPlus->cost, houses);
    Add(p.needs, toVilla->cost, houses);
    left -= houses;
    // Houses still to be built are passed on as this number and are not listed in steps.
    p.housesMissing = left;
    Add(p.needs, house->cost, left);
    Add(p.needs, toVilla->cost, left);
    Add(p.needs, toPlus->cost, left);
    return p;
}

}  // namespace

// One board can give several plans, wonders first and then villas; without any goal the list is
// empty.
std::vector<GoalPlan> GoalPlans(const Board& b, const RuleBook& rules) {
    std::vector<GoalPlan> plans;
    if (auto w = WonderPlan(b, rules)) plans.push_back(*w);
    if (auto v = VillaPlan(b, rules)) plans.push_back(*v);
    for (int r = 0; r < kResourceCount; ++r) {
        if (b.goals[r] <= 0) continue;
        GoalPlan p;
        p.name = std::to_string(b.goals[r]) + " " + ResourceName(r);
        p.needs[r] = b.goals[r];
        plans.push_back(p);
    }
    return plans;
}

// Missing 100 at 2 a second and 30 at 1 a second takes 50 and 30 seconds, giving 50 + 0.2 * 80 =
// 66. The slowest is in the total too, so a lone 50 gives 60. With nothing missing the result is
// 0.
double Eta(const Amounts& have, const Rates& rates, const Amounts& needs) {
    double longest = 0, total = 0;
    for (int r = 0; r < kResourceCount; ++r) {
        const int32_t missing = needs[r] - have[r];
        if (missing <= 0) continue;
        // The floor covers zero and negative rates: 5 missing with no income counts as 3000
        // seconds.
        const double t = missing / std::max(rates[r], kCrawl);
        longest = std::max(longest, t);
        total += t;
    }
    return longest + kOthers * total;
}

std::string Progress(const Board& b, const RuleBook& rules) {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : "; ") + part; };
    for (int r = 0; r < kResourceCount; ++r)
        if (b.goals[r] > 0)
            add(std::string(ResourceName(r)) + " " + std::to_string(b.stats[r]) + "/" +
                std::to_string(b.goals[r]));
    if (b.villasGoal > 0)
        add("grand villas " + std::to_string(b.Count(TileType::VillaPlus)) + "/" +
            std::to_string(b.villasGoal) + " (villas " + std::to_string(b.Count(TileType::Villa)) +
            ", houses " + std::to_string(b.Count(TileType::House)) + ")");
    if (b.wondersGoal > 0) {
        add("wonders " + std::to_string(b.wondersBuilt) + "/" + std::to_string(b.wondersGoal));
        // Stock is shown against the cost of one wonder, however many are left.
        if (const BuildRule* w = BuildOf(rules, TileType::Sacred, TileType::Wonder)) {
            std::string have;
            for (int r = 0; r < kResourceCount; ++r)
                if (w->cost[r] > 0)
                    have += (have.empty() ? "" : ", ") + std::string(ResourceName(r)) + " " +
                            std::to_string(b.stats[r]) + "/" + std::to_string(w->cost[r]);
            // Appended directly, since add would put a semicolon between the wonder count and its
            // bracket.
            s += " (" + have + ")";
        }
    }
    return s.empty() ? "no goal" : s;
}

}  // namespace kemet::balance
