/*
 * Trades food for population once, then leaves a meadow in its place.
 */
#include "board/kinds/RefugeTile.h"

#include <string>

namespace kemet {

void RefugeTile::RecruitTile() {
    ResourceCounts* counts = Counts();
    // Missing counts are refused like a shortage, before anything is changed.
    if (!counts || counts->food < foodCost) {
        RefuseShort(TileAction::Recruit, CurrencyType::food, foodCost);
        return;
    }
    CreateResourceIndicator("+" + std::to_string(populationProduction), ResourceType::Population);
    counts->population += populationProduction;
    counts->food -= foodCost;
    LeaveMeadow(meadowTemplate);
    PlayActionSound(TileAction::Recruit);
}

}  // namespace kemet
