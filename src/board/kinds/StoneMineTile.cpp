/*
 * Pays stone per real-time cycle. Payout and display share CalculateRangeProduction, so a change
 * in the mountains nearby shows at once.
 */
#include "board/kinds/StoneMineTile.h"

namespace kemet {

namespace {

bool IsMountainKind(TileType t) {
    return IsMountain(t);
}

}  // namespace

void StoneMineTile::Start() {
    actionTimer = actionTimerMax;
}

void StoneMineTile::Update(float dt) {
    if (CycleDue(dt, kInRealTime)) {
        if (ResourceCounts* counts = Counts()) counts->stone += CalculateRangeProduction();
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::stone, CalculateRangeProduction());
}

int32_t StoneMineTile::NumberOfAdjacentMountains() const {
    return CountNeighbours(false, IsMountainKind);
}

int32_t StoneMineTile::NumberOfAroundMountains() const {
    return CountNeighbours(true, IsMountainKind);
}

int32_t StoneMineTile::CalculateRangeProduction() {
    // isStonework is tested first and wins over isMasonry. With neither flag the count is 0,
    // leaving RangeTotal no mountains to add for.
    const int32_t count = isStonework ? NumberOfAdjacentMountains()
                          : isMasonry ? NumberOfAroundMountains()
                                      : 0;
    return RangeTotal(stoneProduction, count);
}

}  // namespace kemet
