#include "board/kinds/MeadowTile.h"

#include "board/MapManager.h"
#include "engine/core/Engine.h"

namespace kemet {

void MeadowTile::Start() {
    actionTimer = actionTimerMax;
    RandomMeadowSprite();
}

void MeadowTile::RandomMeadowSprite() {
    // One meadow in three shows the other picture.
    tileSprite = engine().random().Range(0, 3) == 0 ? meadowAlternativeSprite : meadowSprite;
}

void MeadowTile::Update(float dt) {
    if (!isExplored || isOnFire) return;
    actionTimer -= dt * GameSpeed();
    if (actionTimer > 0) return;
    MapManager* map = Map();
    if (!IsSelected() && map && !meadowTiles.empty()) {
        const TileTemplate* grown = meadowTiles[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(meadowTiles.size())))];
        // The meadow stays underneath and counts on from a full cycle if it ever comes back.
        engine::Object* o = map->SwapTile(corX, corY, grown, false, true);
        if (SingleTile* t = MapManager::TileOf(o)) t->ExploreTile();
    }
    actionTimer = actionTimerMax;
}

}  // namespace kemet
