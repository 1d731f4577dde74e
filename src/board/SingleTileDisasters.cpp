// Fire, flood and plague on a tile: where they may break out, how they spread, burn down and drain,
// and what fighting them costs.
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kemet {

// --- tests ---

bool SingleTile::IsTree() const {
    return kemet::IsTree(tileType);
}

bool SingleTile::IsDestroyableByFire() const {
    // Plain and meadow are the bare ground kinds; every other kind counts as something a fire can
    // consume.
    return tileType != TileType::Plain && tileType != TileType::Meadow;
}

bool SingleTile::IsBurnable() const {
    // The selected tile is exempt, so neither a new outbreak nor a spreading fire that asks this
    // test takes the tile the player is working with.
    if (isOnFire || !isExplored || isPlagued || IsSelected() || IsNeverBurnable(tileType)) return false;
    const MapManager* map = Map();
    // Contains comes first so the grid is not read outside its bounds. A tile without a map, or
    // outside the grid, counts as unprotected.
    if (map && map->protectionMap.Contains(corX, corY) && map->protectionMap(corX, corY) > 0) return false;
    // Wells and apothecaries never burn.
    return gameObject == nullptr || gameObject->GetComponent<WellTile>() == nullptr;
}

bool SingleTile::IsInitialFire() const {
    return !isOnFire && isExplored && !IsSelected() && IsBurnable();
}

bool SingleTile::IsFloodable() const {
    // Unlike IsBurnable, this does not consult protectionMap: protection from fire does not keep
    // water out.
    return !IsNeverFloodable(tileType) && !isOnFire && isExplored && !IsSelected() && !isPlagued;
}

bool SingleTile::IsInitialFlood() const {
    return isExplored && tileType == TileType::Water && !isDam;
}

bool SingleTile::PlaguePossible() const {
    // A burning tile cannot catch the plague, and IsBurnable turns down a plagued one, so tiles
    // picked through these tests carry one of the two at a time.
    if (!isDestructable || isOnFire || isPlagued || IsSelected() || tileID == ToInt(TileType::Apothecary))
        return false;
    const MapManager* map = Map();
    return !(map && map->apothecaryEffectMap.Contains(corX, corY) &&
             map->apothecaryEffectMap(corX, corY) > 0);
}

// --- fire ---

void SingleTile::CreateFire() {
    MapManager* map = Map();
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New fire created, disaster count = " + std::to_string(count));
    attachedFire = SpawnEffect(fireAnimation);
    fireEffectId_ = attachedFire ? attachedFire->id() : 0;
    // Set before the routines start, because the spreading loop runs only while this flag holds.
    isOnFire = true;
    // Must come before the two starts below, or it would stop them too. It also drops routines
    // left from an earlier fire, since putting a fire out only clears the flag. With a burn-out
    // time of 30, a fire put out at 10 and relit at 20 would otherwise be ended by the old routine
    // at 30 instead of 50.
    StopAllRoutines();
    const DisasterTimings timings = Timings();
    StartRoutine(SpreadFire(static_cast<float>(timings.fireSpreadTimeMax)));
    StartRoutine(DestroyByFire(static_cast<float>(timings.destructionByFireTimeMax)));
    if (ITileGame* game = Game()) game->DisasterStarted(Disaster::Fire, *this);
}

void SingleTile::SpreadFire() {
    engine::Log::Info("Spread Fire");
    MapManager* map = Map();
    if (!map) return;
    std::vector<SingleTile*> trees;
    std::vector<SingleTile*> others;
    for (const GridCell& c : map->GetAdjacentCoordinates(gameObject)) {
        SingleTile* t = map->TileAt(c.x, c.y);
        if (!t || !t->IsBurnable()) continue;
        (t->IsTree() ? trees : others).push_back(t);
    }
    // Other tiles are considered only when no tree can burn: with one burnable tree and three
    // burnable buildings around, the tree is always the one taken.
    std::vector<SingleTile*>& pool = trees.empty() ? others : trees;
    if (pool.empty()) return;
    // The struck neighbour starts its own spread and burn-out routines, so the fire travels on
    // from there independently of this tile.
    pool[static_cast<size_t>(engine().random().Range(0, static_cast<int>(pool.size())))]->CreateFire();
}

engine::Routine SingleTile::SpreadFire(float waitTime) {
    while (isOnFire) {
        co_await engine::Wait{waitTime};
        if (GameSpeed() == 0) continue;  // a spread that falls in a pause is skipped
        // The flag is read again because the fire may have been put out during the wait.
        if (isOnFire) SpreadFire();
    }
}

engine::Routine SingleTile::DestroyByFire(float waitTime) {
    co_await engine::Wait{waitTime};
    if (GameSpeed() == 0) {
        // The burn-out is put off by a full period.
        StartRoutine(DestroyByFire(static_cast<float>(Timings().destructionByFireTimeMax)));
        co_return;
    }
    // ExtinguishTile leaves this routine waiting and has already lowered disasterCount; going on
    // here would lower it twice and swap away a saved tile.
    if (!isOnFire) co_return;  // put out in time
    MapManager* map = Map();
    const int32_t count = map ? --map->disasterCount : 0;
    engine::Log::Info("Fire extinguished by itself, disaster count = " + std::to_string(count));
    isOnFire = false;
    DestroyEffect(attachedFire, fireEffectId_);
    // Read before the swap puts another tile in this cell; the selection is then passed on to that
    // tile.
    const bool selected = IsSelected();
    if (!map) co_return;
    engine::Object* now = map->SwapToOriginalTile(gameObject);
    if (selected)
        if (SingleTile* t = MapManager::TileOf(now)) t->TileSelect();
}

void SingleTile::ExtinguishTile(bool selectTile) {
    ResourceCounts* counts = Counts();
    // A population of exactly 5 is enough and drops to 0; 4 is refused, as is a level without
    // counts, and nothing has changed by then.
    if (!counts || counts->population < kExtinguishPopulationCost) {
        RefuseShort(TileAction::Extinguish, CurrencyType::population, kExtinguishPopulationCost);
        return;
    }
    PlayActionSound(TileAction::Extinguish);
    MapManager* map = Map();
    const int32_t count = map ? --map->disasterCount : 0;
    engine::Log::Info("Fire extinguished, disaster count = " + std::to_string(count));
    RaiseStoredCounter("extinguishQ");
    counts->population -= kExtinguishPopulationCost;
    // This ends the fire's routines: each finds the flag cleared when its current wait is over.
    isOnFire = false;
    DestroyEffect(attachedFire, fireEffectId_);
    if (selectTile) TileSelect();
}

// --- flood ---

void SingleTile::CreateFlood(int32_t floodCapacity, float newFloodTime) {
    MapManager* map = Map();
    if (!map) return;
    std::vector<engine::Object*> neighbours = map->GetAdjacentTiles(gameObject, false);
    // Shuffling and then taking the first floodable neighbour gives each of them the same chance.
    // When none qualifies, nothing happens.
    engine().random().Shuffle(neighbours);
    for (engine::Object* o : neighbours) {
        SingleTile* t = MapManager::TileOf(o);
        if (!t || !t->IsFloodable()) continue;
        // The flooded tile always stays underneath.
        engine::Object* created = map->SwapTile(t->corX, t->corY, map->floodTemplate, true, true);
        FloodedTile* flood = created ? created->GetComponent<FloodedTile>() : nullptr;
        if (!flood) {
            engine::Log::Error("The flood template carries no FloodedTile");
            return;
        }
        flood->RevealEffect();
        flood->SetCapacity(floodCapacity);
        flood->SetFloodTime(newFloodTime);
        if (ITileGame* game = Game()) game->DisasterStarted(Disaster::Flood, *flood);
        return;
    }
}

// --- plague ---

void SingleTile::CreatePlague() {
    const ITileGame* game = Game();
    attachedPlague = SpawnEffect(game ? game->PlagueEffect() : nullptr);
    plagueEffectId_ = attachedPlague ? attachedPlague->id() : 0;
    MapManager* map = Map();
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New plague created, disaster count = " + std::to_string(count));
    isPlagued = true;
    // Also ends a drain loop still waiting from a cured plague. Cured and struck again within one
    // 3-second wait, the tile would otherwise run two loops and lose 2 population per period.
    StopAllRoutines();
    StartRoutine(SpreadPlague(static_cast<float>(Timings().plagueSpreadTimeMax)));
    StartRoutine(PlagueEffect(kPlagueDrainPeriod));
    if (ITileGame* game = Game()) game->DisasterStarted(Disaster::Plague, *this);
}

// Every eligible neighbour has an equal chance here; trees get no preference as they do with fire.
void SingleTile::SpreadPlague() {
    engine::Log::Info("Spread Plague");
    MapManager* map = Map();
    if (!map) return;
    std::vector<SingleTile*> candidates;
    for (const GridCell& c : map->GetAdjacentCoordinates(gameObject)) {
        SingleTile* t = map->TileAt(c.x, c.y);
        if (t && t->PlaguePossible()) candidates.push_back(t);
    }
    if (candidates.empty()) return;
    candidates[static_cast<size_t>(engine().random().Range(0, static_cast<int>(candidates.size())))]
        ->CreatePlague();
}

engine::Routine SingleTile::SpreadPlague(float waitTime) {
    while (isPlagued) {
        co_await engine::Wait{waitTime};
        if (GameSpeed() == 0) continue;
        if (isPlagued) SpreadPlague();
    }
}

engine::Routine SingleTile::PlagueEffect(float waitTime) {
    while (isPlagued) {
        // Paused: nothing is taken, but the rhythm goes on.
        if (GameSpeed() != 0) {
            // The first unit is taken as soon as the plague begins, before any wait, and the
            // population never drops below 0 through this drain.
            if (ResourceCounts* counts = Counts(); counts && counts->population >= 1) counts->population -= 1;
            // Written on every unpaused pass, so another value set during the plague lasts only
            // until the next one. At 0.5 an amount of 5 yields 2, as Scaled truncates.
            productionMultiplier = kPlagueMultiplier;
        }
        co_await engine::Wait{waitTime};
    }
}

void SingleTile::CureTile(bool selectTile) {
    ResourceCounts* counts = Counts();
    if (!counts || counts->food < kCureFoodCost) {
        RefuseShort(TileAction::Cure, CurrencyType::food, kCureFoodCost);
        return;
    }
    MapManager* map = Map();
    const int32_t count = map ? --map->disasterCount : 0;
    PlayActionSound(TileAction::Cure);
    engine::Log::Info("Plague cured, disaster count = " + std::to_string(count));
    RaiseStoredCounter("cureQ");
    counts->food -= kCureFoodCost;
    // Restored together with the flag, with no wait between them, so the drain loop cannot halve
    // production again: it checks isPlagued before its next pass.
    productionMultiplier = 1;
    isPlagued = false;
    DestroyEffect(attachedPlague, plagueEffectId_);
    if (selectTile) TileSelect();
}

void SingleTile::TurnToOriginalTile() {
    MapManager* map = Map();
    if (!originalTile || !map) return;
    engine::Object* now = map->SwapToOriginalTile(gameObject);
    // The tile that returns is explored but not selected, unlike after a burn-out, where a
    // selection carries over.
    if (SingleTile* t = MapManager::TileOf(now)) t->ExploreTile();
}

}  // namespace kemet
