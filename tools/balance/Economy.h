#pragma once
// The bot's model of the economy: what each building on the board yields per second, counting its
// neighbours as the tile classes do, and how much a change of one cell would add or take.
#include "balance/Amounts.h"
#include "balance/Board.h"
#include "balance/RuleBook.h"

namespace kemet::balance {

class Economy {
  public:
    explicit Economy(const RuleBook& rules) : rules_(rules) {}

    // What the whole board yields per second: buildings, and the orchards the bot picks as they ripen.
    Rates BoardRates(const Board& b) const;
    // The change in BoardRates if cell c held `kind` instead of what it holds.
    Rates Delta(const Board& b, GridCell c, TileType kind) const;
    // What one tile of `kind` at c yields per second, with the cell `changed` holding `as`.
    Rates RateAt(const Board& b, GridCell c, TileType kind, GridCell changed, TileType as) const;

  private:
    TileType KindAt(const Board& b, GridCell c, GridCell changed, TileType as) const;
    int32_t Neighbours(const Board& b, GridCell c, RangeRule rule, GridCell changed, TileType as) const;

    const RuleBook& rules_;
};

}  // namespace kemet::balance
