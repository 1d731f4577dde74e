#pragma once
// The balance bot's strategy, a plain greedy one: put out fires and cure the plague first, take a
// step the goal counts (a wonder, a villa) as soon as it can be paid, else the move that brings the
// goal nearest by the bot's estimate, else explore towards what is missing. It sees only the board.
// Given a quest, it plays for the quest first, as a player out for a quest does, and for the level's
// goal once the quest's counter has reached this game's aim.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "balance/Board.h"
#include "balance/Economy.h"
#include "balance/GoalPlan.h"
#include "balance/Move.h"
#include "balance/QuestAim.h"
#include "balance/RuleBook.h"

namespace kemet::balance {

class GreedyPlayer {
  public:
    GreedyPlayer(const RuleBook& rules, const LevelRule& level, std::optional<QuestAim> quest = std::nullopt);

    // The next move on this board, or nothing when waiting is best.
    std::optional<Move> Next(const Board& b);
    // What came of a move: the board after it, and whether the game carried it out.
    void Learn(const Move& m, const Board& after, bool happened);
    // The quest's counter as the game keeps it.
    void QuestProgress(int32_t count) { questCount_ = count; }
    bool QuestOpen() const { return quest_ && questCount_ < quest_->aim; }

  private:
    struct Candidate {
        Move move;
        TileType becomes = TileType::None;  // what the cell holds afterwards
    };

    std::vector<Candidate> Candidates(const Board& b) const;
    void BuildCandidates(const Board& b, const Cell& cell, std::vector<Candidate>& out) const;
    bool Offered(const Board& b, GridCell c, const BuildRule& build) const;
    std::optional<Move> Emergency(const Board& b, const Rates& rates) const;
    const GoalPlan* Choose(const Board& b, const std::vector<GoalPlan>& plans, const Rates& rates);
    Amounts Needs(const Board& b, const GoalPlan& plan, const Rates& rates, const std::vector<Candidate>& all,
                  std::vector<TileType>& terrain) const;
    Amounts Spendable(const Board& b) const;
    const Candidate* BestProducer(const Board& b, const std::vector<Candidate>& all, int r,
                                  double& gain) const;
    void AddProducers(const Board& b, const Rates& rates, const std::vector<Candidate>& all, Amounts& needs,
                      std::vector<TileType>& terrain) const;
    std::optional<Move> GoalStep(const Board& b, const Amounts& spendable, const GoalPlan& plan,
                                 const std::vector<Candidate>& all, const Amounts& needs,
                                 const Rates& rates) const;
    std::optional<Move> Economic(const Board& b, const Amounts& spendable, const std::vector<Candidate>& all,
                                 const Amounts& needs, const Rates& rates) const;
    std::optional<Move> Protection(const Board& b, const Amounts& spendable,
                                   const std::vector<Candidate>& all, const Amounts& needs,
                                   const Rates& rates) const;
    std::optional<GridCell> Frontier(const Board& b, std::optional<GridCell> target) const;
    std::optional<Move> Exploration(const Board& b, const Amounts& spendable, const Amounts& needs,
                                    const Rates& rates, const std::vector<TileType>& terrain,
                                    bool idle) const;
    bool Blocked(const Board& b, GridCell c) const;
    double Score(const Board& b, const Candidate& c, const Amounts& needs, const Rates& rates) const;
    std::optional<Move> Decide(const Board& b);
    // While the quest is open: what it asks for instead of the level's goals, the chop, pick or
    // butcher it counts when one can be made, and the terrain to look for when none is in sight.
    std::vector<GoalPlan> QuestPlans(const Board& b) const;
    // The fire or plague risk of the board, as the disaster engine counts it; and the cheapest
    // building that raises it most, where the level offers one.
    int32_t Risk(const Board& b, bool fire) const;
    std::optional<TileType> CheapestBoost(bool fire) const;
    std::optional<Move> QuestAction(const Amounts& spendable, const std::vector<Candidate>& all) const;
    void QuestTerrain(const Board& b, const std::vector<Candidate>& all,
                      std::vector<TileType>& terrain) const;

    const RuleBook& rules_;
    LevelRule level_;
    Economy economy_;
    std::map<int32_t, double> ripeAt_;        // orchard cell -> game seconds when its fruit is back
    std::map<int32_t, double> blockedUntil_;  // cell -> game seconds: the game refused a move there
    std::string goal_;                        // the goal being played for, kept while it stays good
    double lastExplore_ = -1e9;
    bool floodsSeen_ = false;
    std::optional<QuestAim> quest_;
    int32_t questCount_ = 0;
};

}  // namespace kemet::balance
