#include "board/kinds/FloodedTile.h"

#include <string>

#include "board/MapManager.h"
#include "board/TileDisplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kemet {

void FloodedTile::Start() {
    MapManager* map = Map();
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New flood created, disaster count = " + std::to_string(count));
}

void FloodedTile::SetCapacity(int32_t initialCapacity) {
    floodCapacity = initialCapacity;
}

void FloodedTile::SetFloodTime(float newFloodTime) {
    actionTimer = newFloodTime == 0 ? floodTimeMax : newFloodTime;
}

engine::Object* FloodedTile::RevealEffect() {
    if (!revealEffectTemplate) return nullptr;
    // Under the flood, like a fire's flames: beside it, in the map grid, the layout took the splash for
    // one more cell, drew it under the map and lifted the whole map by half a row while it played.
    engine::Object* o = engine().Instantiate(*revealEffectTemplate, gameObject);
    o->transform.localPosition = {0, 0, 0};
    return o;
}

void FloodedTile::Update(float dt) {
    if (beingDestroyed) return;
    const float step = dt * GameSpeed();
    actionTimer -= step;
    if (floodCapacity > 0) spreadTime -= step;
    MapManager* map = Map();
    if (actionTimer < 0) {
        RevealEffect();
        if (IsSelected()) {
            if (ITileDisplay* display = Display())
                display->LeaveSelectedTile();
            else if (ITileGame* game = Game())
                game->selectedTile = nullptr;
        }
        const int32_t count = map ? --map->disasterCount : 0;
        engine::Log::Info("Flood ended, disaster count = " + std::to_string(count));
        if (map && map->SwapToOriginalTile(gameObject) == gameObject) {
            // Nothing to give back (a flood placed on nothing): the cell dries out as a plain, once.
            beingDestroyed = true;
            engine::Object* dry = map->SwapTile(corX, corY, map->TemplateOf(TileType::Plain), false, false);
            if (SingleTile* plain = MapManager::TileOf(dry); plain && dry != gameObject) {
                plain->ExploreTile();
                plain->originalTile = dry;
            }
        }
    }
    // Also in the frame the cell was given back: the spread starts from this cell all the same.
    if (spreadTime < 0 && floodCapacity > 0) {
        CreateFlood(floodCapacity - 1, actionTimer - kChildFloodHeadStart);
        floodCapacity = 0;
    }
}

}  // namespace kemet
