/*
 * Trades food for population in a single step, then leaves a meadow behind.
 */
#include "board/kinds/RefugeTile.h"

#include <string>

namespace kemet {

void RefugeTile::RecruitTile() {
    ResourceCounts* stats = Stats();
    // Nothing changes before this check passes; food equal to foodCost is enough and leaves 0.
    if (!stats || stats->food < foodCost) {
        RefuseShort(TileAction::Recruit, CurrencyType::food, foodCost);
        return;
    }
    CreateResourceIndicator("+" + std::to_string(populationProduction), ResourceType::Population);
    stats->population += populationProduction;
    stats->food -= foodCost;
    LeaveMeadow(meadowTemplate);
    PlayActionSound(TileAction::Recruit);
}

}  // namespace kemet
