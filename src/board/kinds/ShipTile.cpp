/*
 * Pays gold and food together per real-time cycle, and shows gold as the main progress and food as
 * the additional one while selected.
 */
#include "board/kinds/ShipTile.h"

namespace kemet {

void ShipTile::Start() {
    actionTimer = actionTimerMax;
}

void ShipTile::Update(float dt) {
    if (CycleDue(dt, kInRealTime)) {
        if (ResourceCounts* counts = Counts()) {
            counts->gold += Scaled(goldProduction);
            counts->food += Scaled(foodProduction);
        }
        EndCycle();
    }
    if (IsSelected()) {
        ShowProgress(CurrencyType::gold, Scaled(goldProduction));
        ShowProgressAdditional(CurrencyType::food, Scaled(foodProduction));
    }
}

}  // namespace kemet
