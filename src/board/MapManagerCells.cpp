#include "board/MapManager.h"

#include <charconv>
#include <string>

#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace kemet {

namespace {

// "Tile X: 3 Y: 7", made in one allocation: a loaded map names tens of thousands.
std::string CellName(int32_t x, int32_t y) {
    char digits[2][12];
    const auto endX = std::to_chars(digits[0], digits[0] + sizeof digits[0], x).ptr;
    const auto endY = std::to_chars(digits[1], digits[1] + sizeof digits[1], y).ptr;
    std::string name;
    name.reserve(14 + static_cast<size_t>(endX - digits[0]) + static_cast<size_t>(endY - digits[1]));
    name.append("Tile X: ").append(digits[0], endX).append(" Y: ").append(digits[1], endY);
    return name;
}

}  // namespace

int MapManager::CellIndex(int32_t x, int32_t y) const {
    return static_cast<int>(x * height + y);
}

const TileTemplate* MapManager::TemplateOf(TileType kind) const {
    const TileManager* tiles = TileManager::current;
    if (!tiles || !tiles->tileTemplateDictionary.HasTemplate(kind)) return nullptr;
    return tiles->tileTemplateDictionary.at(kind);
}

void MapManager::CreateGrids() {
    map.Create(width, height);
    ++cellsVersion_;
    protectionMap.Create(width, height);
    apothecaryEffectMap.Create(width, height);
    // The tiles about to fill the grid, and buildings over some of them: the engine's object index is
    // sized once instead of regrown a dozen times on the way (a fifth of a 128 x 128 load).
    engine().ReserveObjects(2 * static_cast<size_t>(width) * static_cast<size_t>(height));
}

SingleTile* MapManager::CreateCellTile(const TileTemplate* tile, int32_t x, int32_t y) {
    engine::Object* o = tile->Instantiate(engine(), mapContainer);
    o->name = CellName(x, y);
    o->transform.localScale = {1, 1, 1};
    SingleTile* t = TileOf(o);
    if (!fogOfWars.empty()) {
        const int32_t index = engine().random().Range(0, static_cast<int32_t>(fogOfWars.size()));
        t->ShowFog(index, fogOfWars[static_cast<size_t>(index)]);
    }
    map(x, y) = o;
    ++cellsVersion_;
    t->mapManager = this;
    t->gameSlot = &tileGame;
    t->SetCoordinates(x, y);
    return t;
}

engine::Object* MapManager::SwapTile(int32_t x, int32_t y, const TileTemplate* tile, bool isFlood,
                                     bool setOriginal) {
    if (!tile) {
        engine::Log::Error("SwapTile at " + std::to_string(x) + ", " + std::to_string(y) +
                           " without a template");
        return map.Contains(x, y) ? map(x, y) : nullptr;
    }
    if (!map.Contains(x, y)) {
        engine::Log::Error("SwapTile outside the map at " + std::to_string(x) + ", " + std::to_string(y));
        return nullptr;
    }
    engine::Object* old = map(x, y);
    engine::Object* parent = old ? old->parent() : mapContainer;
    engine::Object* created = tile->Instantiate(engine(), parent);
    SingleTile* t = TileOf(created);
    created->name = CellName(x, y);
    if (old) {
        created->transform.localPosition = old->transform.localPosition;
        // The new tile takes the old one's place in the layout and the old one, kept or going, moves
        // to the end: a cell's tile stays at the child index of its cell, and a loaded town of
        // thousands of buildings costs no shifting of the rest of the map per building.
        created->SwapPlacesWith(old, -1, CellIndex(x, y));
    }
    created->transform.localPosition.z = 0;
    created->transform.localScale = {1, 1, 1};
    map(x, y) = created;
    ++cellsVersion_;
    t->mapManager = this;
    t->gameSlot = &tileGame;
    t->SetCoordinates(x, y);

    SingleTile* oldTile = TileOf(old);
    if (oldTile) t->ShowFog(oldTile->fogOfWarIndex, oldTile->fogSprite);  // same cell, same fog
    if (setOriginal) {
        if (oldTile) {
            // Building over an upgradable tile keeps the terrain underneath it; a flood always keeps
            // the flooded tile itself.
            t->originalTile = (!oldTile->isUpgradable || isFlood) ? old : oldTile->originalTile;
        } else {
            t->originalTile = old;
        }
        if (old) old->SetActive(false);
    } else if (old) {
        engine().Destroy(old);
    }
    return created;
}

engine::Object* MapManager::SwapToOriginalTile(engine::Object* tile) {
    SingleTile* t = TileOf(tile);
    if (!t) return tile;
    if (t->originalTile && t->originalTile != tile) {
        engine::Object* under = t->originalTile;
        t->beingDestroyed = true;
        if (map.Contains(t->corX, t->corY)) map(t->corX, t->corY) = under;
        ++cellsVersion_;
        // Back in the covering tile's place in the layout.
        under->SwapPlacesWith(tile, -1, CellIndex(t->corX, t->corY));
        under->SetActive(true);
        engine().Destroy(tile);
        return under;
    }
    if (t->isChopable || t->isHarvestable || t->isRecruitable) {
        engine::Object* meadow = SwapTile(t->corX, t->corY, meadowTemplate, false, false);
        if (SingleTile* m = TileOf(meadow); m && meadow != tile) m->ExploreTile();
        return meadow;
    }
    engine::Log::Info("No original tile for " + t->tileName + ", current tile returned");
    return tile;
}

SingleTile* MapManager::PutGroundUnder(SingleTile* tile, const TileTemplate* ground) {
    if (!tile || !ground) return nullptr;
    engine::Object* parent = tile->gameObject->parent() ? tile->gameObject->parent() : mapContainer;
    engine::Object* o = ground->Instantiate(engine(), parent);
    o->name = tile->gameObject->name;
    o->transform.localPosition = tile->transform().localPosition;
    o->transform.localScale = {1, 1, 1};
    SingleTile* g = TileOf(o);
    g->mapManager = this;
    g->gameSlot = &tileGame;
    g->SetCoordinates(tile->corX, tile->corY);
    g->ShowFog(tile->fogOfWarIndex, tile->fogSprite);  // same cell, same fog
    g->ExploreTile();
    g->originalTile = o;
    o->SetActive(false);
    tile->originalTile = o;
    return g;
}

void MapManager::FillTileList() {
    tilesStack.clear();
    for (size_t i = 0; i < tilesChance.size(); ++i) {
        const TileTemplate* t = i < mapTiles.size() ? mapTiles[i] : nullptr;
        if (!t) {
            if (tilesChance[i] > 0)
                engine::Log::Warning("Tile chance " + std::to_string(i) + " has no template");
            continue;
        }
        for (int32_t n = 0; n < tilesChance[i]; ++n)
            tilesStack.push_back(t);
    }
    engine().random().Shuffle(tilesStack);
}

}  // namespace kemet
