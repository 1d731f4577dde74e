/*
 * Moves a tree between bare and ripe. Update runs actionTimer down and sets isHarvestable, and
 * HarvestTile trades population for food, then starts the countdown again.
 */
#include "board/kinds/AppleTreeTile.h"

#include <string>

namespace kemet {

void AppleTreeTile::Start() {
    actionTimer = actionTimerMax;
}

void AppleTreeTile::Update(float dt) {
    if (actionTimer <= 0 && !isHarvestable && !isOnFire) {
        shownSprite = appleTreeFullSprite;
        isHarvestable = true;
        actionTimer = actionTimerMax;
        if (IsSelected()) TileSelect();  // the HUD offers the harvest again
    } else if (actionTimer > 0 && !isOnFire) {
        // This also runs while the fruit hangs ripe, which is harmless because HarvestTile sets a
        // full cycle again.
        actionTimer -= dt * GameSpeed();
    }
}

void AppleTreeTile::ChopTile() {
    ChopTree(populationCostForWood, meadowTemplate);
}

void AppleTreeTile::HarvestTile() {
    ResourceCounts* counts = Counts();
    // Ripeness is tested before the cost, so an unripe tree answers NotRipe even when population
    // is short too.
    if (!isHarvestable) {
        Refuse(TileAction::Harvest, Refusal::Because(RefusalReason::NotRipe));
        return;
    }
    if (!counts || counts->population < populationCostForFood) {
        RefuseShort(TileAction::Harvest, CurrencyType::population, populationCostForFood);
        return;
    }
    CreateResourceIndicator("+" + std::to_string(foodProduction), ResourceType::Food);
    counts->food += foodProduction;
    counts->population -= populationCostForFood;
    // The tree stays and regrows its fruit.
    isHarvestable = false;
    actionTimer = actionTimerMax;
    shownSprite = appleTreeEmptySprite;
    // Selects again whichever tile is selected, which need not be this one.
    if (ITileGame* game = Game(); game && game->selectedTile) game->selectedTile->TileSelect();
    PlayActionSound(TileAction::Harvest);
    RaiseStoredCounter("applesQ");
}

}  // namespace kemet
