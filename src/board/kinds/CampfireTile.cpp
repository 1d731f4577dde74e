/*
 * Pays population and food together when a cycle falls due, and while selected shows the same two
 * scaled amounts that the payout uses.
 */
#include "board/kinds/CampfireTile.h"

namespace kemet {

void CampfireTile::Start() {
    actionTimer = actionTimerMax;
}

void CampfireTile::Update(float dt) {
    if (CycleDue(dt, kByGameSpeed)) {
        if (ResourceCounts* stats = Stats()) {
            stats->population += Scaled(populationProduction);
            stats->food += Scaled(foodProduction);
        }
        // Runs whether or not there were stats to pay into.
        EndCycle();
    }
    if (IsSelected()) {
        ShowProgress(CurrencyType::population, Scaled(populationProduction));
        ShowProgressAdditional(CurrencyType::food, Scaled(foodProduction));
    }
}

}  // namespace kemet
