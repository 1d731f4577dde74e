// The kinds with a life of their own beyond production: fruit that regrows, meadows that grow into new
// terrain, floods that last, spread once and drain, and wells and apothecaries that guard the cells
// around them.
#include <string>
#include <vector>

#include "board/AppleTreeTile.h"
#include "board/FloodedTile.h"
#include "board/MapManager.h"
#include "board/MeadowTile.h"
#include "board/TileDisplay.h"
#include "board/WellTile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/GameManager.h"

namespace kemet {

// --- apple tree ---

void AppleTreeTile::Start() {
    // A new tree starts bare on a full cycle, so its first fruit takes as long as later ones.
    actionTimer = actionTimerMax;
}

// Fruit ripens when the timer has run out on a bare tree that is not burning. Fire stops the clock
// too: a tree with 5 s left that burns for 10 s still has 5 s to go afterwards.
void AppleTreeTile::Update(float dt) {
    if (actionTimer <= 0 && !isHarvestable && !isOnFire) {
        shownSprite = appleTreeFullSprite;
        isHarvestable = true;
        actionTimer = actionTimerMax;
        if (IsSelected()) TileSelect();  // the HUD offers the harvest again
    } else if (actionTimer > 0 && !isOnFire) {
        actionTimer -= dt * GameSpeed();
    }
}

// --- meadow ---

void MeadowTile::Start() {
    actionTimer = actionTimerMax;
    RandomMeadowSprite();
}

void MeadowTile::RandomMeadowSprite() {
    // One meadow in three shows the other picture.
    tileSprite = engine().random().Range(0, 3) == 0 ? meadowAlternativeSprite : meadowSprite;
}

void MeadowTile::Update(float dt) {
    // An unexplored or burning meadow keeps its remaining time, so it cannot turn into other
    // terrain under the fog or during a fire.
    if (!isExplored || isOnFire) return;
    actionTimer -= dt * GameSpeed();
    if (actionTimer > 0) return;
    MapManager* map = Map();
    // A selected meadow is not swapped away while the player has it open. It waits out another
    // full cycle, since the timer is refilled below in either case.
    if (!IsSelected() && map && !meadowTiles.empty()) {
        const TileTemplate* grown = meadowTiles[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(meadowTiles.size())))];
        // The meadow stays underneath and counts on from a full cycle if it ever comes back.
        engine::Object* o = map->SwapTile(corX, corY, grown, false, true);
        if (SingleTile* t = MapManager::TileOf(o)) t->ExploreTile();
    }
    actionTimer = actionTimerMax;
}

// --- flood ---

void FloodedTile::Start() {
    MapManager* map = Map();
    // Raised here and lowered again in Update when the flood drains; without a map both log 0.
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New flood created, disaster count = " + std::to_string(count));
}

void FloodedTile::SetCapacity(int32_t initialCapacity) {
    floodCapacity = initialCapacity;
}

void FloodedTile::SetFloodTime(float newFloodTime) {
    // Exactly 0 asks for the tile's own floodTimeMax. A negative time is kept as given, and the
    // next Update then ends the flood.
    actionTimer = newFloodTime == 0 ? floodTimeMax : newFloodTime;
}

engine::Object* FloodedTile::RevealEffect() {
    if (!revealEffectTemplate) return nullptr;
    // Beside the flood rather than under it, so the effect outlives a flood that drains.
    engine::Object* o = engine().Instantiate(*revealEffectTemplate, gameObject->parent());
    o->transform.localPosition = transform().localPosition;
    return o;
}

void FloodedTile::Update(float dt) {
    // Once this flag is set nothing below runs, so such a flood cannot lower the disaster count a
    // second time or spread.
    if (beingDestroyed) return;
    const float step = dt * GameSpeed();
    actionTimer -= step;
    if (floodCapacity > 0) spreadTime -= step;
    MapManager* map = Map();
    if (actionTimer < 0) {
        RevealEffect();
        // The selection has to be dropped before the cell is given back, or it would go on
        // pointing at a tile that is leaving the map.
        if (IsSelected()) {
            if (ITileDisplay* display = Display())
                display->LeaveSelectedTile();
            else if (GameManager* gm = Game())
                gm->selectedTile = nullptr;
        }
        const int32_t count = map ? --map->disasterCount : 0;
        engine::Log::Info("Flood ended, disaster count = " + std::to_string(count));
        if (map) map->SwapToOriginalTile(gameObject);
    }
    // Also in the frame the cell was given back: the spread starts from this cell all the same.
    if (spreadTime < 0 && floodCapacity > 0) {
        // Each generation passes on one less: a flood of capacity 2 spreads with 1, that one with
        // 0, and 0 fails the test above, which ends the chain. The time handed on is what this
        // flood has left, less kChildFloodHeadStart.
        CreateFlood(floodCapacity - 1, actionTimer - kChildFloodHeadStart);
        // Zero capacity makes the spread happen once and also stops the spreadTime countdown
        // above.
        floodCapacity = 0;
    }
}

// --- well and apothecary ---

void WellTile::Start() {
    // Protection comes first, so the cells are already covered when the fires or the plague on
    // them are cleared below.
    ProtectTiles();
    actionTimer = actionTimerMax;
    if (tileType == TileType::Well) ExtinguishNearFire();
    if (tileType == TileType::Apothecary) CureNearPlague();
}

// Tells which neighbours matter to this building. underFire takes precedence over underPlague, and
// with both false the whole reach is returned. The building's own cell is not part of it.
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
        // A counter rather than a flag, because reaches overlap: a cell covered by two wells holds
        // 2 and stays protected at 1 when one of them goes.
        const int32_t value = ++grid(t->corX, t->corY);
        engine::Log::Info("Tile at " + std::to_string(t->corX) + ", " + std::to_string(t->corY) +
                          (apothecary ? " has plague protection " : " has fire protection ") +
                          std::to_string(value));
    }
}

// Mirrors ProtectTiles and must use the same arguments, unexplored cells included, or counts would
// stay behind. Call it while the building still stands in its cell: at a map edge the neighbour
// search recognises the centre by the object found there.
void WellTile::RemoveProtection() {
    MapManager* map = Map();
    if (!map) return;
    Grid<int32_t>& grid = IsApothecary() ? map->apothecaryEffectMap : map->protectionMap;
    for (const SingleTile* t : ReachableTiles(false, true, false))
        if (grid.Contains(t->corX, t->corY)) --grid(t->corX, t->corY);
}

void WellTile::ExtinguishNearFire() {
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
        // The tile leaves the list whether or not its fire went out, so each gets one try and the
        // loop ends.
        burning.erase(burning.begin());
    }
}

void WellTile::CureNearPlague() {
    // Explored tiles only, as with the fires; plague under the fog is left alone.
    std::vector<SingleTile*> plagued = ReachableTiles(false, false, true);
    while (!plagued.empty()) {
        SingleTile* t = plagued.front();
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
