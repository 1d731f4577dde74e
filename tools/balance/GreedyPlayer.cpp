#include "balance/GreedyPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kemet::balance {

namespace {

// The prices of fighting a disaster: the game's own, as its encyclopedia tells them.
constexpr int32_t kExtinguishPopulation = 5;
constexpr int32_t kCureFood = 40;
// A goal further away than this at the current rates is worth a new producer.
constexpr double kHorizon = 60;
// The producers a goal asks for: enough to have it in hand this soon, at most this many of a kind.
constexpr double kPlanHorizon = 240;
constexpr int32_t kMostProducers = 4;
// A move must bring the goal at least this many game seconds nearer.
constexpr double kMinGain = 1;
constexpr double kExploreGap = 2;       // game seconds between two explorations without a target
constexpr double kRetryAfter = 10;      // a refused cell is left alone this long
constexpr int32_t kFewFreeCells = 3;    // fewer empty explored cells than this: explore for room
constexpr double kExploredShare = 0.7;  // exploring with nothing better to do stops here
constexpr double kPlannedShare = 0.4;   // the share of the map the plan expects to open
// How many game seconds an exploration may set the goal back: for the wonder's ground, for room or
// a missing terrain, and with nothing better to do.
constexpr double kExploreForTarget = 60;
constexpr double kExploreForRoom = 20;
constexpr double kExploreIdle = 3;
constexpr double kProtectionSetback = 10;  // game seconds a dam may set the goal back
// Below this risk an event of a disaster with a base count of one strikes no tile.
constexpr int32_t kStrikeRisk = 33;

int32_t Key(GridCell c) {
    return c.x * 1000 + c.y;
}

int32_t Distance(GridCell a, GridCell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// How dear a price is: workers come slowly, gold and faith slower still.
double Weight(const Amounts& cost) {
    static const double w[kResourceCount] = {3, 1, 1, 1.5, 2, 2};
    double total = 0;
    for (int r = 0; r < kResourceCount; ++r)
        total += cost[r] * w[r];
    return std::max(total, 1.0);
}

Amounts After(const Amounts& have, const Move& m) {
    Amounts a = have;
    for (int r = 0; r < kResourceCount; ++r)
        a[r] += m.yield[r] - m.cost[r];
    return a;
}

bool IsFree(const Cell& c) {
    return c.explored && !c.fire && (c.kind == TileType::Plain || c.kind == TileType::Meadow);
}

}  // namespace

GreedyPlayer::GreedyPlayer(const RuleBook& rules, const LevelRule& level, std::optional<QuestAim> quest)
    : rules_(rules), level_(level), economy_(rules), quest_(std::move(quest)) {}

bool GreedyPlayer::Blocked(const Board& b, GridCell c) const {
    auto it = blockedUntil_.find(Key(c));
    return it != blockedUntil_.end() && b.seconds < it->second;
}

bool GreedyPlayer::Offered(const Board& b, GridCell c, const BuildRule& build) const {
    if (build.neighbour != TileType::None) {
        bool found = false;
        for (GridCell o : Adjacent(b, c)) {
            const TileRule* t = rules_.Tile(b.At(o.x, o.y)->kind);
            found = found || (t && t->tileType == build.neighbour);
        }
        if (!found) return false;
    }
    // The counter-measures are offered only where their disaster breaks out.
    switch (build.target) {
        case TileType::Well:
            return level_.fires != 0;
        case TileType::Apothecary:
            return level_.plagues != 0;
        case TileType::Dam:
            return level_.floods != 0;
        default:
            return true;
    }
}

void GreedyPlayer::BuildCandidates(const Board& b, const Cell& cell, std::vector<Candidate>& out) const {
    const TileRule* t = rules_.Tile(cell.kind);
    if (!t || cell.fire) return;
    const GridCell at{cell.x, cell.y};
    if (t->upgradable && cell.plague) return;  // the upgrade is not offered on a plagued house
    for (const BuildRule& build : t->builds) {
        if (!Offered(b, at, build)) continue;
        Candidate c;
        c.move.kind = t->upgradable ? MoveKind::kUpgrade : MoveKind::kBuild;
        c.move.cell = at;
        c.move.building = build.target;
        c.move.cost = build.cost;
        c.becomes = build.target;
        out.push_back(c);
    }
}

std::vector<GreedyPlayer::Candidate> GreedyPlayer::Candidates(const Board& b) const {
    std::vector<Candidate> out;
    for (const Cell& cell : b.cells) {
        if (!cell.explored || cell.fire) continue;
        const GridCell at{cell.x, cell.y};
        if (Blocked(b, at)) continue;
        BuildCandidates(b, cell, out);
        const TileRule* t = rules_.Tile(cell.kind);
        if (!t) continue;
        auto add = [&](MoveKind kind, const Amounts& cost, const Amounts& yield, TileType becomes) {
            Candidate c;
            c.move.kind = kind;
            c.move.cell = at;
            c.move.cost = cost;
            c.move.yield = yield;
            c.becomes = becomes;
            out.push_back(c);
        };
        if (t->chopable) add(MoveKind::kChop, t->chopCost, t->chopYield, TileType::Meadow);
        const auto ripe = ripeAt_.find(Key(at));
        if (t->harvestable && (ripe == ripeAt_.end() || b.seconds >= ripe->second))
            add(MoveKind::kHarvest, t->harvestCost, t->harvestYield,
                t->chopable ? cell.kind : TileType::Meadow);  // a tree keeps standing, mushrooms go
        if (t->butcherable) add(MoveKind::kButcher, t->butcherCost, t->butcherYield, TileType::Meadow);
        if (t->recruitable) add(MoveKind::kRecruit, t->recruitCost, t->recruitYield, TileType::Meadow);
    }
    return out;
}

std::optional<Move> GreedyPlayer::Emergency(const Board& b, const Rates& rates) const {
    std::vector<GridCell> plagued;
    for (const Cell& c : b.cells) {
        if (!c.explored) continue;
        Move m;
        m.cell = {c.x, c.y};
        if (c.fire && b.stats[kPopulation] >= kExtinguishPopulation) {
            m.kind = MoveKind::kExtinguish;
            m.cost[kPopulation] = kExtinguishPopulation;
            return m;
        }
        if (c.plague && b.stats[kFood] >= kCureFood) {
            m.kind = MoveKind::kCure;
            m.cost[kFood] = kCureFood;
            return m;
        }
        if (c.plague) plagued.push_back(m.cell);
    }
    if (plagued.empty()) return std::nullopt;
    // No food for the cure: a plague that would spread before the food is there, or that already
    // holds several buildings, costs less pulled down with the cheapest building it holds.
    const double wait = (kCureFood - b.stats[kFood]) / std::max(rates[kFood], 1e-9);
    if (plagued.size() < 2 && wait < level_.plagueSpreadTime) return std::nullopt;
    std::optional<Move> cheapest;
    double cheapestWeight = std::numeric_limits<double>::infinity();
    for (GridCell at : plagued) {
        const TileType kind = b.At(at.x, at.y)->kind;
        if (kind == TileType::Camp || kind == TileType::Wonder) continue;
        if (b.villasGoal > 0 && (kind == TileType::Villa || kind == TileType::VillaPlus)) continue;
        const double w = Weight(rules_.PriceOf(kind));
        if (w < cheapestWeight) {
            cheapestWeight = w;
            cheapest = Move{};
            cheapest->kind = MoveKind::kDemolish;
            cheapest->cell = at;
        }
    }
    return cheapest;
}

double GreedyPlayer::Score(const Board& b, const Candidate& c, const Amounts& needs,
                           const Rates& rates) const {
    const Rates delta = economy_.Delta(b, c.move.cell, c.becomes);
    Rates after = rates;
    for (int r = 0; r < kResourceCount; ++r)
        after[r] += delta[r];
    return Eta(b.stats, rates, needs) - Eta(After(b.stats, c.move), after, needs);
}

const GoalPlan* GreedyPlayer::Choose(const Board& b, const std::vector<GoalPlan>& plans, const Rates& rates) {
    const GoalPlan* best = nullptr;
    double bestEta = std::numeric_limits<double>::infinity();
    const GoalPlan* kept = nullptr;
    double keptEta = 0;
    for (const GoalPlan& p : plans) {
        const double eta = Eta(b.stats, rates, p.needs);
        if (eta < bestEta) bestEta = eta, best = &p;
        if (p.name == goal_) kept = &p, keptEta = eta;
    }
    // Switching goals throws away what was saved for the old one: only for a much nearer goal.
    if (kept && keptEta <= bestEta * 1.5) return kept;
    if (best) goal_ = best->name;
    return best;
}

Amounts GreedyPlayer::Needs(const Board& b, const GoalPlan& plan, const Rates& rates,
                            const std::vector<Candidate>& all, std::vector<TileType>& terrain) const {
    Amounts needs = plan.needs;
    // Keep the price of fighting the next disaster once one can come, and of every plague there is:
    // the plague drains people until it is cured, so food for the cure comes first.
    if (b.seconds > level_.startDisasterTime - 30) {
        if (level_.fires > 0) needs[kPopulation] += kExtinguishPopulation;
        if (level_.plagues > 0) needs[kFood] += kCureFood;
    }
    int32_t explored = 0;
    for (const Cell& c : b.cells) {
        if (c.explored && c.plague) needs[kFood] += kCureFood;
        explored += c.explored;
    }
    // Exploring is the biggest drain on people early on: the ground still to be opened is priced in.
    const int32_t toOpen =
        static_cast<int32_t>(kPlannedShare * static_cast<double>(b.cells.size())) - explored;
    for (int r = 0; r < kResourceCount; ++r)
        needs[r] += rules_.exploreCost()[r] * std::max(toOpen, 0);
    AddProducers(b, rates, all, needs, terrain);
    return needs;
}

const GreedyPlayer::Candidate* GreedyPlayer::BestProducer(const Board& b, const std::vector<Candidate>& all,
                                                          int r, double& gain) const {
    // The most of r for the price, among the buildings that can go up now.
    const Candidate* best = nullptr;
    double bestValue = 0;
    for (const Candidate& c : all) {
        if (c.move.kind != MoveKind::kBuild && c.move.kind != MoveKind::kUpgrade) continue;
        const double g = economy_.Delta(b, c.move.cell, c.becomes)[r];
        const double value = g / Weight(c.move.cost);
        if (g > 0 && value > bestValue) bestValue = value, gain = g, best = &c;
    }
    return best;
}

void GreedyPlayer::AddProducers(const Board& b, const Rates& rates, const std::vector<Candidate>& all,
                                Amounts& needs, std::vector<TileType>& terrain) const {
    // A resource the goal waits long for asks for as many producers as bring it within the plan's
    // horizon, and their prices in turn ask for one producer each of what they cost.
    bool planned[kResourceCount] = {};
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 0; r < kResourceCount; ++r) {
            const int32_t missing = needs[r] - b.stats[r];
            if (planned[r] || missing <= 0 || missing / std::max(rates[r], 1e-9) <= kHorizon) continue;
            planned[r] = true;
            double gain = 0;
            const Candidate* best = BestProducer(b, all, r, gain);
            if (!best) {
                if (r == kStone) terrain.push_back(TileType::Mountain);  // every stone producer needs one
                continue;
            }
            const double wanted = missing / kPlanHorizon - rates[r];
            const int32_t count =
                pass == 0 ? std::clamp(static_cast<int32_t>(std::ceil(wanted / gain)), 1, kMostProducers) : 1;
            for (int k = 0; k < kResourceCount; ++k)
                needs[k] += best->move.cost[k] * count;
        }
}

std::optional<Move> GreedyPlayer::GoalStep(const Board& b, const Amounts& spendable, const GoalPlan& plan,
                                           const std::vector<Candidate>& all, const Amounts& needs,
                                           const Rates& rates) const {
    // Houses first when the villas need more of them than stand: the best placed one.
    std::optional<Move> house;
    double houseScore = -std::numeric_limits<double>::infinity();
    int32_t upgrades = b.Count(TileType::Villa) + b.Count(TileType::VillaPlus);
    for (const Candidate& c : all) {
        const Move& m = c.move;
        if (!Covers(spendable, m.cost)) continue;
        const bool step = std::find(plan.steps.begin(), plan.steps.end(), m.building) != plan.steps.end();
        // A house becomes a villa only while the goal still needs villas made from houses.
        if (step && !(m.building == TileType::Villa && upgrades >= b.villasGoal)) {
            Move g = m;
            g.goalStep = true;
            return g;
        }
        if (plan.housesMissing > 0 && m.kind == MoveKind::kBuild && m.building == TileType::House) {
            const double s = Score(b, c, needs, rates);
            if (s > houseScore) houseScore = s, house = m;
        }
    }
    if (house) house->goalStep = true;
    return house;
}

std::optional<Move> GreedyPlayer::Economic(const Board& b, const Amounts& spendable,
                                           const std::vector<Candidate>& all, const Amounts& needs,
                                           const Rates& rates) const {
    std::optional<Move> best;
    double bestScore = kMinGain;
    for (const Candidate& c : all) {
        if (!Covers(spendable, c.move.cost) || c.move.building == TileType::Wonder) continue;
        const double s = Score(b, c, needs, rates);
        if (s > bestScore) {
            bestScore = s;
            best = c.move;
            best->score = s;
        }
    }
    return best;
}

std::optional<Move> GreedyPlayer::Protection(const Board& b, const Amounts& spendable,
                                             const std::vector<Candidate>& all, const Amounts& needs,
                                             const Rates& rates) const {
    // Once a flood has come, a dam goes on each explored water beside a building, when it sets the
    // goal back little: a flood takes the building away until it drains.
    if (!floodsSeen_) return std::nullopt;
    std::optional<Move> best;
    int32_t bestGuarded = 0;
    for (const Candidate& c : all) {
        if (c.move.building != TileType::Dam || !Covers(spendable, c.move.cost)) continue;
        int32_t guarded = 0;
        for (GridCell o : Adjacent(b, c.move.cell)) {
            const TileRule* t = rules_.Tile(b.At(o.x, o.y)->kind);
            guarded += t && t->isBuild && !IsNeverFloodable(t->tileType);
        }
        if (guarded > bestGuarded && -Score(b, c, needs, rates) <= kProtectionSetback)
            bestGuarded = guarded, best = c.move;
    }
    return best;
}

std::optional<GridCell> GreedyPlayer::Frontier(const Board& b, std::optional<GridCell> target) const {
    // Fogged cells beside an explored one: the nearest the target, else the one with the most
    // explored ground around it, so the settlement stays in one piece.
    std::optional<GridCell> best;
    int32_t bestRank = std::numeric_limits<int32_t>::max();
    for (const Cell& c : b.cells) {
        if (c.explored || Blocked(b, {c.x, c.y})) continue;
        int32_t near = 0;
        for (GridCell o : Adjacent(b, {c.x, c.y}))
            near += b.At(o.x, o.y)->explored;
        if (near == 0) continue;
        int32_t around = 0;
        for (GridCell o : Around(b, {c.x, c.y}))
            around += b.At(o.x, o.y)->explored;
        const int32_t rank = target ? Distance({c.x, c.y}, *target) * 10 - around : 10 - around;
        if (rank < bestRank) bestRank = rank, best = GridCell{c.x, c.y};
    }
    return best;
}

std::optional<Move> GreedyPlayer::Exploration(const Board& b, const Amounts& spendable, const Amounts& needs,
                                              const Rates& rates, const std::vector<TileType>& terrain,
                                              bool idle) const {
    if (!Covers(spendable, rules_.exploreCost())) return std::nullopt;
    std::optional<GridCell> target;
    for (GridCell w : level_.wonderPositions) {
        const Cell* c = b.At(w.x, w.y);
        if (c && !c->explored && b.wondersBuilt < b.wondersGoal) target = w;
    }
    int32_t free = 0, explored = 0;
    for (const Cell& c : b.cells) {
        free += IsFree(c);
        explored += c.explored;
    }
    const bool room = free < kFewFreeCells;
    const bool spare = idle && explored < kExploredShare * static_cast<double>(b.cells.size());
    if (!target && terrain.empty() && !room && !spare) return std::nullopt;
    if (!target && b.seconds - lastExplore_ < kExploreGap) return std::nullopt;
    // What the price sets the goal back by, against how much the reason is worth.
    Move probe;
    probe.cost = rules_.exploreCost();
    const double setback = Eta(After(b.stats, probe), rates, needs) - Eta(b.stats, rates, needs);
    const double allowed = target                       ? kExploreForTarget
                           : (room || !terrain.empty()) ? kExploreForRoom
                                                        : kExploreIdle;
    if (setback > allowed) return std::nullopt;
    const std::optional<GridCell> best = Frontier(b, target);
    if (!best) return std::nullopt;
    Move m;
    m.kind = MoveKind::kExplore;
    m.cell = *best;
    m.cost = rules_.exploreCost();
    return m;
}

Amounts GreedyPlayer::Spendable(const Board& b) const {
    // Once a disaster can strike, the price of fighting it stays in hand: a plague left for want of
    // food spreads and drains people faster than anything makes them.
    Amounts spendable = b.stats;
    if (b.seconds > level_.startDisasterTime - 30) {
        if (level_.fires > 0) spendable[kPopulation] -= kExtinguishPopulation;
        if (level_.plagues > 0) spendable[kFood] -= kCureFood;
    }
    return spendable;
}

int32_t GreedyPlayer::Risk(const Board& b, bool fire) const {
    const std::vector<TileType>& boosting = fire ? rules_.fireBoosting() : rules_.plagueBoosting();
    const TileType guard = fire ? TileType::Well : TileType::Apothecary;
    int32_t sum = 11, reduction = 0;
    for (const Cell& c : b.cells) {
        const TileRule* t = rules_.Tile(c.kind);
        if (!t || !t->isBuild) continue;
        sum += std::find(boosting.begin(), boosting.end(), c.kind) != boosting.end() ? 5 : 1;
        if (c.kind == guard) reduction += 20;
    }
    return std::max(0, std::min(sum, 100) - reduction);
}

std::optional<TileType> GreedyPlayer::CheapestBoost(bool fire) const {
    std::optional<TileType> best;
    double bestWeight = std::numeric_limits<double>::infinity();
    for (TileType kind : fire ? rules_.fireBoosting() : rules_.plagueBoosting()) {
        const Amounts price = rules_.PriceOf(kind);
        if (price == Amounts{} || Weight(price) >= bestWeight) continue;
        bestWeight = Weight(price);
        best = kind;
    }
    return best;
}

std::vector<GoalPlan> GreedyPlayer::QuestPlans(const Board& b) const {
    const int32_t left = quest_->aim - questCount_;
    const QuestThing& thing = quest_->thing;
    GoalPlan p;
    p.name = "quest " + quest_->questName;
    switch (thing.need) {
        case QuestNeed::InPlay:
        case QuestNeed::Build:
            if (thing.kind == TileType::VillaPlus) {
                // The board it is given counts the quest's grand villas as its villa goal.
                for (const GoalPlan& g : GoalPlans(b, rules_))
                    if (std::find(g.steps.begin(), g.steps.end(), TileType::VillaPlus) != g.steps.end()) {
                        p.needs = g.needs;
                        p.steps = g.steps;
                        p.housesMissing = g.housesMissing;
                    }
            } else {
                const Amounts price = rules_.PriceOf(thing.kind);
                for (int r = 0; r < kResourceCount; ++r)
                    p.needs[r] = price[r] * left;
                p.steps = {thing.kind};
            }
            break;
        case QuestNeed::Chop:
        case QuestNeed::PickApples:
        case QuestNeed::Butcher:
            p.needs[kPopulation] = left;  // one worker a tree, an apple harvest or a goat
            break;
        case QuestNeed::Fire:
        case QuestNeed::Plague: {
            // A disaster strikes no tile while its risk is low (under kStrikeRisk): the risky buildings
            // that bring it come first, then the price of fighting it is kept and the bot waits.
            const bool fire = thing.need == QuestNeed::Fire;
            if (fire)
                p.needs[kPopulation] = kExtinguishPopulation;
            else
                p.needs[kFood] = kCureFood;
            const std::optional<TileType> boost = CheapestBoost(fire);
            if (boost && Risk(b, fire) < kStrikeRisk) {
                const Amounts price = rules_.PriceOf(*boost);
                for (int r = 0; r < kResourceCount; ++r)
                    p.needs[r] += price[r];
                p.steps = {*boost};
            }
            break;
        }
    }
    return {p};
}

std::optional<Move> GreedyPlayer::QuestAction(const Amounts& spendable,
                                              const std::vector<Candidate>& all) const {
    MoveKind wanted;
    switch (quest_->thing.need) {
        case QuestNeed::Chop:
            wanted = MoveKind::kChop;
            break;
        case QuestNeed::PickApples:
            wanted = MoveKind::kHarvest;
            break;
        case QuestNeed::Butcher:
            wanted = MoveKind::kButcher;
            break;
        default:
            return std::nullopt;  // buildings are goal steps of the quest's plan; disasters come
    }
    for (const Candidate& c : all)
        if (c.move.kind == wanted && Covers(spendable, c.move.cost) &&
            (wanted != MoveKind::kHarvest || c.becomes == TileType::Orchad))
            return c.move;
    return std::nullopt;
}

void GreedyPlayer::QuestTerrain(const Board& b, const std::vector<Candidate>& all,
                                std::vector<TileType>& terrain) const {
    const QuestThing& thing = quest_->thing;
    auto inSight = [&](auto test) {
        return std::any_of(all.begin(), all.end(), [&](const Candidate& c) { return test(c); });
    };
    switch (thing.need) {
        case QuestNeed::Chop:
            if (!inSight([](const Candidate& c) { return c.move.kind == MoveKind::kChop; }))
                terrain.push_back(TileType::Forest);
            break;
        case QuestNeed::PickApples:
            if (b.Count(TileType::Orchad) == 0) terrain.push_back(TileType::Orchad);
            break;
        case QuestNeed::Butcher:
            if (!inSight([](const Candidate& c) { return c.move.kind == MoveKind::kButcher; }))
                terrain.push_back(TileType::Goat);
            break;
        case QuestNeed::InPlay:
        case QuestNeed::Build:
            // Nowhere in sight to build it (a gold mine wants a gold-bearing hill, a ship water): look.
            if (!inSight([&](const Candidate& c) { return c.move.building == thing.kind; }))
                terrain.push_back(thing.kind);
            break;
        case QuestNeed::Fire:
        case QuestNeed::Plague:
            break;
    }
}

std::optional<Move> GreedyPlayer::Next(const Board& board) {
    if (!board.inGame || board.completed) return std::nullopt;
    if (!QuestOpen() || quest_->thing.kind != TileType::VillaPlus) return Decide(board);
    // Out for grand villas: the quest's count of them is the goal the villa plan works to.
    Board aimed = board;
    aimed.villasGoal = board.Count(TileType::VillaPlus) + quest_->aim - questCount_;
    return Decide(aimed);
}

std::optional<Move> GreedyPlayer::Decide(const Board& b) {
    for (const Cell& c : b.cells)
        floodsSeen_ = floodsSeen_ || c.kind == TileType::Flood;
    const Rates rates = economy_.BoardRates(b);
    if (auto m = Emergency(b, rates)) return m;
    const Amounts spendable = Spendable(b);
    const std::vector<GoalPlan> plans = QuestOpen() ? QuestPlans(b) : GoalPlans(b, rules_);
    const GoalPlan* plan = Choose(b, plans, rates);
    if (!plan) return std::nullopt;
    const std::vector<Candidate> all = Candidates(b);
    std::vector<TileType> terrain;
    const Amounts needs = Needs(b, *plan, rates, all, terrain);
    if (QuestOpen()) {
        QuestTerrain(b, all, terrain);
        if (auto m = QuestAction(spendable, all)) return m;
    }
    if (auto m = GoalStep(b, spendable, *plan, all, needs, rates)) return m;
    if (auto m = Protection(b, spendable, all, needs, rates)) return m;
    std::optional<Move> economic = Economic(b, spendable, all, needs, rates);
    if (auto m = Exploration(b, spendable, needs, rates, terrain, !economic)) {
        // Exploring for the sacred ground, room or a missing terrain comes before a small gain.
        if (!economic || economic->score < kHorizon) return m;
    }
    return economic;
}

void GreedyPlayer::Learn(const Move& m, const Board& after, bool happened) {
    if (m.kind == MoveKind::kExplore && happened) lastExplore_ = after.seconds;
    if (m.kind == MoveKind::kHarvest) {
        const TileRule* t = rules_.Tile(TileType::Orchad);
        ripeAt_[Key(m.cell)] = after.seconds + (happened && t ? t->cycle + 0.5 : 5.0);
    }
    if (!happened) blockedUntil_[Key(m.cell)] = after.seconds + kRetryAfter;
}

}  // namespace kemet::balance
