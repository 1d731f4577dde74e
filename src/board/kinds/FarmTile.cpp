/*
 * Pays food per game-speed cycle. Payout and progress display both use CalculateRangeProduction,
 * so the amount shown follows the wheat standing there now.
 */
#include "board/kinds/FarmTile.h"

namespace kemet {

namespace {

bool IsWheat(TileType t) {
    return t == TileType::Wheat;
}

}  // namespace

void FarmTile::Start() {
    actionTimer = actionTimerMax;
}

void FarmTile::Update(float dt) {
    if (CycleDue(dt, kByGameSpeed)) {
        if (ResourceCounts* counts = Counts()) counts->food += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::food, CalculateRangeProduction());
}

int32_t FarmTile::NumberOfAdjacentWheat() const {
    return CountNeighbours(false, IsWheat);
}

int32_t FarmTile::CalculateRangeProduction() {
    // Without isFarm the count is 0 and the neighbours are not searched.
    return RangeTotal(foodProduction, isFarm ? NumberOfAdjacentWheat() : 0);
}

}  // namespace kemet
