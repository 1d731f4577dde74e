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
    // Beside the flood rather than under it, so the effect outlives a flood that drains.
    engine::Object* o = engine().Instantiate(*revealEffectTemplate, gameObject->parent());
    o->transform.localPosition = transform().localPosition;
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
