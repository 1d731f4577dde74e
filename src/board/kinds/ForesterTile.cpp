/*
 * Pays wood per game-speed cycle, with the amount worked out afresh from the trees nearby at
 * payout and on display.
 */
#include "board/kinds/ForesterTile.h"

namespace kemet {

namespace {

bool IsTreeKind(TileType t) {
    return IsTree(t);
}

}  // namespace

void ForesterTile::Start() {
    actionTimer = actionTimerMax;
}

void ForesterTile::Update(float dt) {
    if (CycleDue(dt, kByGameSpeed)) {
        if (ResourceCounts* counts = Counts()) counts->wood += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::wood, CalculateRangeProduction());
}

int32_t ForesterTile::NumberOfAdjacentTrees() const {
    return CountNeighbours(false, IsTreeKind);
}

int32_t ForesterTile::NumberOfAroundTrees() const {
    return CountNeighbours(true, IsTreeKind);
}

int32_t ForesterTile::CalculateRangeProduction() {
    // isSawMill wins if both flags are set, and a tile with neither passes 0, so trees add nothing
    // to it.
    const int32_t count = isSawMill ? NumberOfAdjacentTrees() : isWorkShop ? NumberOfAroundTrees() : 0;
    return RangeTotal(woodProduction, count);
}

}  // namespace kemet
