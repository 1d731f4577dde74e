/*
 * Turns a one-time food source into food and a meadow. Both actions go through TradeForFood and
 * differ in the flag, sound and counter.
 */
#include "board/kinds/MushroomsTile.h"

#include <string>

namespace kemet {

bool MushroomsTile::TradeForFood(bool offered, TileAction action) {
    ResourceCounts* counts = Counts();
    if (!offered) {
        Refuse(action, Refusal::Because(RefusalReason::NotOffered));
        return false;
    }
    // Both refusals come before the first change, so a failed trade leaves counts and tile
    // untouched.
    if (!counts || counts->population < populationCostForFood) {
        RefuseShort(action, CurrencyType::population, populationCostForFood);
        return false;
    }
    CreateResourceIndicator("+" + std::to_string(foodProduction), ResourceType::Food);
    counts->food += foodProduction;
    counts->population -= populationCostForFood;
    LeaveMeadow(meadowTemplate);
    return true;
}

void MushroomsTile::HarvestTile() {
    if (!TradeForFood(isHarvestable, TileAction::Harvest)) return;
    PlayActionSound(TileAction::Harvest);
}

void MushroomsTile::ButcherTile() {
    // The quest counter and sound follow only a completed trade.
    if (!TradeForFood(isButcherable, TileAction::Butcher)) return;
    RaiseStoredCounter("goatsWQ");
    PlayActionSound(TileAction::Butcher);
}

}  // namespace kemet
