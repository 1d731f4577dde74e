/*
 * Offers two actions, harvest and butcher, that share one trade of population for food and differ
 * in the flag that allows them and in what follows a success.
 */
#include "board/kinds/MushroomsTile.h"

#include <string>

namespace kemet {

bool MushroomsTile::TradeForFood(bool offered, TileAction action) {
    ResourceCounts* stats = Stats();
    if (!offered) {
        Refuse(action, Refusal::Because(RefusalReason::NotOffered));
        return false;
    }
    // Having exactly the cost is enough: with a cost of 2 and a population of 2 the trade goes
    // through and leaves 0. Missing stats are refused as a shortage.
    if (!stats || stats->population < populationCostForFood) {
        RefuseShort(action, CurrencyType::population, populationCostForFood);
        return false;
    }
    CreateResourceIndicator("+" + std::to_string(foodProduction), ResourceType::Food);
    stats->food += foodProduction;
    stats->population -= populationCostForFood;
    LeaveMeadow(meadowTemplate);
    return true;
}

void MushroomsTile::HarvestTile() {
    if (!TradeForFood(isHarvestable, TileAction::Harvest)) return;
    PlayActionSound(TileAction::Harvest);
}

void MushroomsTile::ButcherTile() {
    if (!TradeForFood(isButcherable, TileAction::Butcher)) return;
    RaiseStoredCounter("goatsWQ");
    PlayActionSound(TileAction::Butcher);
}

}  // namespace kemet
