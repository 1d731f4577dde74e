// The four terrain actions: chop, harvest, butcher, recruit. Each pays its own price, or is refused
// through the game controller and changes nothing.
#include <string>

#include "board/AppleTreeTile.h"
#include "board/ForestTile.h"
#include "board/MushroomsTile.h"
#include "board/RefugeTile.h"
#include "engine/Log.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"

namespace kemet {

// Shared by forest and apple tree, which differ only in the price and meadow they pass. A
// population equal to the cost is enough: with cost 2, woodProduction 5 and population 2, wood
// rises by 5 and population ends at 0.
void SingleTile::ChopTree(int32_t cost, const TileTemplate* meadow) {
    StatsManager* stats = Stats();
    GameManager* gm = Game();
    if (!stats || stats->population < cost) {
        if (gm) gm->ChopNotAffordable();
        return;
    }
    CreateResourceIndicator("+" + std::to_string(woodProduction), ResourceType::Wood);
    stats->wood += woodProduction;
    stats->population -= cost;
    LeaveMeadow(meadow);  // the tree stays underneath
    engine::Log::Info("Chop tree quest");
    RaiseStoredCounter("treesQ");
    RaiseStoredCounter("treesWQ");
    stats->choppedTrees += 1;
    if (gm) PlaySound(gm->chopSound);
}

void ForestTile::ChopTile() {
    ChopTree(populationCost, meadowTemplate);
}

// Charges populationCostForWood, not the harvest price, and does not ask whether the tree bears
// fruit.
void AppleTreeTile::ChopTile() {
    ChopTree(populationCostForWood, meadowTemplate);
}

// A tree without fruit is refused through the same call as a lack of population.
void AppleTreeTile::HarvestTile() {
    StatsManager* stats = Stats();
    GameManager* gm = Game();
    if (!stats || stats->population < populationCostForFood || !isHarvestable) {
        if (gm) gm->HarvestNotAffordable();
        return;
    }
    CreateResourceIndicator("+" + std::to_string(foodProduction), ResourceType::Food);
    stats->food += foodProduction;
    stats->population -= populationCostForFood;
    // The tree stays and regrows its fruit.
    isHarvestable = false;
    // Restarts the countdown at its full length. With isHarvestable just cleared, a second harvest
    // is refused until the flag is set again.
    actionTimer = actionTimerMax;
    shownSprite = appleTreeEmptySprite;
    if (gm && gm->selectedTile) gm->selectedTile->TileSelect();
    if (gm) PlaySound(gm->harvestSound);
    RaiseStoredCounter("applesQ");
}

// Common part of harvesting and butchering. The caller passes the flag that permits its action and
// the controller method that reports a refusal. False means nothing was paid or gained, so the
// caller must skip its sound and counter.
bool MushroomsTile::TradeForFood(bool offered, void (GameManager::*refuse)()) {
    StatsManager* stats = Stats();
    GameManager* gm = Game();
    if (!stats || stats->population < populationCostForFood || !offered) {
        // The parentheses are required, because a call binds tighter than the ->* operator.
        if (gm) (gm->*refuse)();
        return false;
    }
    CreateResourceIndicator("+" + std::to_string(foodProduction), ResourceType::Food);
    stats->food += foodProduction;
    stats->population -= populationCostForFood;
    LeaveMeadow(meadowTemplate);
    return true;
}

void MushroomsTile::HarvestTile() {
    if (!TradeForFood(isHarvestable, &GameManager::HarvestNotAffordable)) return;
    if (GameManager* gm = Game()) PlaySound(gm->harvestSound);
}

// Only butchering raises a stored counter; HarvestTile on the same class raises none.
void MushroomsTile::ButcherTile() {
    if (!TradeForFood(isButcherable, &GameManager::ButcherNotAffordable)) return;
    RaiseStoredCounter("goatsWQ");
    if (GameManager* gm = Game()) PlaySound(gm->butcherSound);
}

// The trade runs the other way here: food is paid and population gained. With foodCost 10 and 10
// food in store, recruiting succeeds and leaves 0.
void RefugeTile::RecruitTile() {
    StatsManager* stats = Stats();
    GameManager* gm = Game();
    if (!stats || stats->food < foodCost) {
        if (gm) gm->RecruitNotAffordable();
        return;
    }
    CreateResourceIndicator("+" + std::to_string(populationProduction), ResourceType::Population);
    stats->population += populationProduction;
    stats->food -= foodCost;
    LeaveMeadow(meadowTemplate);
    if (gm) PlaySound(gm->recruitSound);
}

}  // namespace kemet
