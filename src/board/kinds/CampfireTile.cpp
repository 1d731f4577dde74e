/*
 * Pays population and food together at the end of a game-speed cycle, and shows both yields while
 * selected.
 */
#include "board/kinds/CampfireTile.h"

namespace kemet {

void CampfireTile::Start() {
    actionTimer = actionTimerMax;
}

void CampfireTile::Update(float dt) {
    if (CycleDue(dt, kByGameSpeed)) {
        if (ResourceCounts* counts = Counts()) {
            counts->population += Scaled(populationProduction);
            counts->food += Scaled(foodProduction);
        }
        // The cycle ends even without counts to pay into.
        EndCycle();
    }
    if (IsSelected()) {
        ShowProgress(CurrencyType::population, Scaled(populationProduction));
        ShowProgressAdditional(CurrencyType::food, Scaled(foodProduction));
    }
}

}  // namespace kemet
