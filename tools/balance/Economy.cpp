/*
 * Estimates income per second from a Board and the rules, changing neither. RateAt prices one tile
 * and asks Neighbours for its range bonus; BoardRates sums that over the map, while Delta compares
 * it before and after a change. A supposed change travels as the pair `changed` and `as`, so no
 * board is copied, and (-1, -1) stands for no change.
 */
#include "balance/Economy.h"

namespace kemet::balance {

namespace {

bool IsHouse(TileType t) {
    return t == TileType::House;
}

}  // namespace

// The supposed change is tested before the board, so it counts even where the cell is still
// fogged.
TileType Economy::KindAt(const Board& b, GridCell c, GridCell changed, TileType as) const {
    if (c == changed) return as;
    const Cell* cell = b.At(c.x, c.y);
    return cell ? cell->kind : TileType::None;
}

int32_t Economy::Neighbours(const Board& b, GridCell c, RangeRule rule, GridCell changed, TileType as) const {
    // The Around rules look at eight cells and the rest at four; the switch below only decides
    // which kinds count.
    const bool ring = rule == RangeRule::kAroundTrees || rule == RangeRule::kAroundHouses ||
                      rule == RangeRule::kAroundMountains;
    int32_t n = 0;
    for (GridCell o : ring ? Around(b, c) : Adjacent(b, c)) {
        const TileRule* t = rules_.Tile(KindAt(b, o, changed, as));
        if (!t) continue;  // fogged or empty: the classes count explored tiles only
        const TileType type = t->tileType;
        switch (rule) {
            case RangeRule::kAdjacentWheat:
                n += type == TileType::Wheat;
                break;
            case RangeRule::kAdjacentTrees:
            case RangeRule::kAroundTrees:
                n += IsTree(type);
                break;
            case RangeRule::kAroundHouses:
                n += IsHouse(type);
                break;
            case RangeRule::kAdjacentMountains:
            case RangeRule::kAroundMountains:
                n += IsMountain(type);
                break;
            case RangeRule::kAdjacentGardens:
                n += type == TileType::Garden;
                break;
            case RangeRule::kNone:
                break;
        }
    }
    return n;
}

Rates Economy::RateAt(const Board& b, GridCell c, TileType kind, GridCell changed, TileType as) const {
    Rates r{};
    const TileRule* t = rules_.Tile(kind);
    // Also keeps a zero cycle out of the divisions below.
    if (!t || t->cycle <= 0) return r;
    if (kind == TileType::Orchad) {
        // Picked whenever it is ripe: its fruit for one worker a cycle.
        r[kFood] = t->harvestYield[kFood] / t->cycle;
        // The workers a pick costs show up as a negative population rate.
        r[kPopulation] = -t->harvestCost[kPopulation] / t->cycle;
        return r;
    }
    if (!t->isBuild) return r;
    Amounts amount = t->production;
    // The bonus is paid per matching neighbour: production 4 with a bonus of 2 and three
    // neighbours makes 10.
    if (t->range != RangeRule::kNone)
        amount[t->rangeResource] += t->rangeBonus * Neighbours(b, c, t->range, changed, as);
    const Cell* cell = b.At(c.x, c.y);
    // Plague halves the tile standing there now; a tile supposed to replace it is priced in full.
    const double multiplier = cell && cell->plague && !(c == changed) ? 0.5 : 1.0;
    // The cast drops the fraction before dividing by the cycle: a plagued 5 becomes 2.5 and counts
    // as 2.
    for (int i = 0; i < kResourceCount; ++i)
        r[i] = static_cast<int32_t>(amount[i] * multiplier) / t->cycle;
    return r;
}

Rates Economy::BoardRates(const Board& b) const {
    Rates total{};
    const GridCell none{-1, -1};
    for (const Cell& cell : b.cells) {
        if (!cell.explored) continue;
        const Rates r = RateAt(b, {cell.x, cell.y}, cell.kind, none, TileType::None);
        for (int i = 0; i < kResourceCount; ++i)
            total[i] += r[i];
    }
    return total;
}

Rates Economy::Delta(const Board& b, GridCell c, TileType kind) const {
    Rates d{};
    const GridCell none{-1, -1};
    // A tile's yield depends on its ring of eight at most, so only the block around c changes.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const GridCell o{c.x + dx, c.y + dy};
            const Cell* cell = b.At(o.x, o.y);
            // Fogged neighbours are skipped because their kind is unknown, but c itself is priced
            // even under fog.
            if (!cell || (!cell->explored && !(o == c))) continue;
            const Rates before = RateAt(b, o, cell->kind, none, TileType::None);
            // Neighbours keep their own kind but see `kind` at c, so bonuses they gain or lose are
            // part of the sum.
            const Rates after = RateAt(b, o, o == c ? kind : cell->kind, c, kind);
            for (int i = 0; i < kResourceCount; ++i)
                d[i] += after[i] - before[i];
        }
    return d;
}

}  // namespace kemet::balance
