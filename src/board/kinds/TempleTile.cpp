/*
 * Pays faith per real-time cycle, using the same garden-based amount for payout and display.
 */
#include "board/kinds/TempleTile.h"

namespace kemet {

namespace {

bool IsGarden(TileType t) {
    return t == TileType::Garden;
}

}  // namespace

void TempleTile::Start() {
    actionTimer = actionTimerMax;
}

void TempleTile::Update(float dt) {
    if (CycleDue(dt, kInRealTime)) {
        if (ResourceCounts* counts = Counts()) counts->faith += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::faith, CalculateRangeProduction());
}

int32_t TempleTile::NumberOfAdjacentGardens() const {
    return CountNeighbours(false, IsGarden);
}

int32_t TempleTile::CalculateRangeProduction() {
    // No flag guards the bonus here: gardens beside the tile count for whatever tile carries this
    // class.
    return RangeTotal(faithProduction, NumberOfAdjacentGardens());
}

}  // namespace kemet
