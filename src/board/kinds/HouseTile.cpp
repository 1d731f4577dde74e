/*
 * Pays population per game-speed cycle, and on start refreshes the shared villa count.
 */
#include "board/kinds/HouseTile.h"

#include "board/MapManager.h"
#include "engine/core/Log.h"

namespace kemet {

void HouseTile::Start() {
    actionTimer = actionTimerMax;
    if (ResourceCounts* counts = Counts(); counts && Map())
        counts->villas = Map()->CachedNumberOfTiles(TileType::VillaPlus);
    // The villa count above is overwritten, so repeating it is harmless, but the quest counter
    // adds up and must skip restored tiles.
    if (tileID == ToInt(TileType::VillaPlus) && !restoredFromSave) {
        engine::Log::Info("Plus villa quest");
        RaiseStoredCounter("villaQ");
    }
}

void HouseTile::Update(float dt) {
    if (CycleDue(dt, kByGameSpeed)) {
        if (ResourceCounts* counts = Counts()) counts->population += Scaled(populationProduction);
        EndCycle();
    }
    if (IsSelected()) ShowProgress(CurrencyType::population, Scaled(populationProduction));
}

}  // namespace kemet
