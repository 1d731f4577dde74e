/*
 * Keeps per-cell protection counts on the map for the tiles in reach, in one grid against fire and
 * another against plague. Start adds this tile's share and then puts out fires or cures plague
 * already there, depending on the tile type; RemoveProtection takes the share back. All of these
 * steps find their tiles through ReachableTiles.
 */
#include "board/kinds/WellTile.h"

#include <string>
#include <vector>

#include "board/MapManager.h"
#include "engine/core/Log.h"

namespace kemet {

void WellTile::Start() {
    ProtectTiles();
    actionTimer = actionTimerMax;
    if (tileType == TileType::Well) ExtinguishNearFire();
    if (tileType == TileType::Apothecary) CureNearPlague();
}

std::vector<SingleTile*> WellTile::ReachableTiles(bool underFire, bool includeUnexplored,
                                                  bool underPlague) const {
    std::vector<SingleTile*> out;
    const MapManager* map = Map();
    if (!map) return out;
    const std::vector<engine::Object*> reach = map->GetTilesInRadius2(gameObject, includeUnexplored);
    engine::Log::Info("Number of reachable tiles - " + std::to_string(reach.size()));
    for (engine::Object* o : reach) {
        SingleTile* t = MapManager::TileOf(o);
        if (!t) continue;
        // underFire takes precedence over underPlague, and with both false every tile passes.
        if (underFire ? t->isOnFire : underPlague ? t->isPlagued : true) out.push_back(t);
    }
    return out;
}

void WellTile::ProtectTiles() {
    MapManager* map = Map();
    if (!map) return;
    const std::vector<SingleTile*> reach = ReachableTiles(false, true, false);
    const bool apothecary = IsApothecary();
    Grid<int32_t>& grid = apothecary ? map->apothecaryEffectMap : map->protectionMap;
    engine::Log::Info(std::string(apothecary ? "Number of protected tiles against plague - "
                                             : "Number of protected tiles against fire - ") +
                      std::to_string(reach.size()));
    for (const SingleTile* t : reach) {
        if (!grid.Contains(t->corX, t->corY)) continue;
        // A count, not a flag, so overlapping wells add up: a cell reached by two holds 2, and
        // removing one leaves 1 instead of clearing the other's cover.
        const int32_t value = ++grid(t->corX, t->corY);
        engine::Log::Info("Tile at " + std::to_string(t->corX) + ", " + std::to_string(t->corY) +
                          (apothecary ? " has plague protection " : " has fire protection ") +
                          std::to_string(value));
    }
}

void WellTile::RemoveProtection() {
    MapManager* map = Map();
    if (!map) return;
    Grid<int32_t>& grid = IsApothecary() ? map->apothecaryEffectMap : map->protectionMap;
    // Must use the same grid and the same reach arguments as ProtectTiles, unexplored cells
    // included, or the counts would no longer return to their earlier values.
    for (const SingleTile* t : ReachableTiles(false, true, false))
        if (grid.Contains(t->corX, t->corY)) --grid(t->corX, t->corY);
}

void WellTile::ExtinguishNearFire() {
    // Unexplored tiles are left out here, although ProtectTiles covers them.
    std::vector<SingleTile*> burning = ReachableTiles(true, false, false);
    while (!burning.empty()) {
        SingleTile* t = burning.front();
        if (t->isOnFire) {
            // Refused below 5 population, logged all the same.
            t->ExtinguishTile(false);
            engine::Log::Info("Fire extinguished");
        } else {
            engine::Log::Info("Tile already extinguished");
        }
        // Each tile is dropped after one attempt, so the loop ends even when a refused tile is
        // still burning.
        burning.erase(burning.begin());
    }
}

void WellTile::CureNearPlague() {
    std::vector<SingleTile*> plagued = ReachableTiles(false, false, true);
    while (!plagued.empty()) {
        SingleTile* t = plagued.front();
        // The list was gathered before the loop, so the state is read again in case an earlier
        // cure changed it.
        if (t->isPlagued) {
            t->CureTile(false);
            engine::Log::Info("Plague cured");
        } else {
            engine::Log::Info("Tile already cured");
        }
        plagued.erase(plagued.begin());
    }
}

}  // namespace kemet
