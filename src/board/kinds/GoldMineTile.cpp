/*
 * Pays gold per real-time cycle, so game speed does not shorten the wait. The yield is
 * recalculated at payout and for the display while selected.
 */
#include "board/kinds/GoldMineTile.h"

#include <string>

#include "engine/core/Log.h"

namespace kemet {

namespace {

bool IsHouse(TileType t) {
    return t == TileType::House;
}

}  // namespace

void GoldMineTile::Start() {
    actionTimer = actionTimerMax;
    // A tile restored from a save is skipped, otherwise each load would raise the quest counter
    // again.
    if (tileID == ToInt(TileType::TaxOffice) && !restoredFromSave) {
        engine::Log::Info("Plus tax quest");
        RaiseStoredCounter("taxQ");
    }
}

void GoldMineTile::Update(float dt) {
    if (CycleDue(dt, kInRealTime)) {
        if (ResourceCounts* counts = Counts()) counts->gold += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) {
        engine::Log::Info("In update update resource indicator");
        ShowProgress(CurrencyType::gold, CalculateRangeProduction());
    }
}

int32_t GoldMineTile::NumberOfAdjacentHouses() const {
    return CountNeighbours(false, IsHouse);
}

int32_t GoldMineTile::NumberOfAroundHouses() const {
    return CountNeighbours(true, IsHouse);
}

int32_t GoldMineTile::CalculateRangeProduction() {
    if (!isTaxOffice) return RangeTotal(goldProduction, 0);
    const int32_t count = NumberOfAroundHouses();
    // With goldProduction 10, rangeBonus 2 and three houses the log shows 16; the value paid comes
    // from RangeTotal.
    engine::Log::Info("Houses around - " + std::to_string(count) + ", production " +
                      std::to_string(goldProduction + rangeBonus * count));
    return RangeTotal(goldProduction, count);
}

}  // namespace kemet
