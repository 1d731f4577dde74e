/*
 * Answers questions about the board: which tiles lie near a cell, whether a cell may be explored,
 * how many tiles of a kind there are, and where a disaster can start. The neighbour lists build on
 * one another, from the four sides to the eight cells around and on to a diamond of radius 2, and
 * share one filter for empty, off-grid and unexplored cells. The two yes-or-no checks work on
 * clamped coordinates instead. Counts and disaster candidates come from scans of the whole grid,
 * and the latest count is remembered until a cell changes. The grid must have been created first;
 * before that the queries find nothing.
 */
#include "board/MapManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace kemet {

MapManager* MapManager::current = nullptr;

void MapManager::Awake() {
    current = this;
}

void MapManager::OnDestroy() {
    // Cleared only if it still points here: a newer manager may have taken over in its Awake
    // before this one is destroyed.
    if (current == this) current = nullptr;
}

SingleTile* MapManager::TileOf(const engine::Object* go) {
    return go ? go->GetComponent<SingleTile>() : nullptr;
}

SingleTile* MapManager::TileAt(int32_t x, int32_t y) const {
    if (!map.Contains(x, y)) return nullptr;
    return TileOf(map(x, y));
}

void MapManager::AppendIf(std::vector<engine::Object*>& out, int32_t x, int32_t y,
                          bool includeUnexplored) const {
    if (!map.Contains(x, y)) return;
    // Passes turns down a null tile, so the lists built from this hold no empty cells.
    if (Passes(TileOf(map(x, y)), includeUnexplored)) out.push_back(map(x, y));
}

std::vector<GridCell> MapManager::GetAdjacentCoordinates(const engine::Object* go) const {
    std::vector<GridCell> out;
    const SingleTile* t = TileOf(go);
    if (!t || map.empty()) return out;
    const int32_t x = t->corX, y = t->corY;
    // Clamped to the grid; where the clamp lands on the tile itself there is no neighbour.
    const GridCell candidates[4] = {{std::min(x + 1, map.width() - 1), y},
                                    {std::max(x - 1, 0), y},
                                    {x, std::min(y + 1, map.height() - 1)},
                                    {x, std::max(y - 1, 0)}};
    out.reserve(4);
    for (const GridCell& c : candidates) {
        // The centre is recognised by its object, so go should be the tile now standing in its
        // cell. For (0, 0) the clamp gives (1, 0), (0, 0), (0, 1), (0, 0), and dropping the centre
        // leaves two neighbours.
        if (!map.Contains(c.x, c.y) || map(c.x, c.y) == go) continue;
        out.push_back(c);
    }
    return out;
}

std::vector<engine::Object*> MapManager::GetAdjacentTiles(const engine::Object* go,
                                                          bool includeUnexplored) const {
    std::vector<engine::Object*> out;
    out.reserve(4);
    for (const GridCell& c : GetAdjacentCoordinates(go))
        AppendIf(out, c.x, c.y, includeUnexplored);
    return out;
}

std::vector<engine::Object*> MapManager::GetTilesAround(const engine::Object* center,
                                                        bool includeUnexplored) const {
    std::vector<engine::Object*> out = GetAdjacentTiles(center, includeUnexplored);
    const SingleTile* t = TileOf(center);
    if (!t) return out;
    const int32_t x = t->corX, y = t->corY;
    // Diagonals are not clamped. AppendIf drops those off the grid, so a corner cell gains just
    // one here and no cell is listed twice.
    AppendIf(out, x - 1, y + 1, includeUnexplored);
    AppendIf(out, x - 1, y - 1, includeUnexplored);
    AppendIf(out, x + 1, y + 1, includeUnexplored);
    AppendIf(out, x + 1, y - 1, includeUnexplored);
    return out;
}

std::vector<engine::Object*> MapManager::GetTilesInRadius2(const engine::Object* center,
                                                           bool includeUnexplored) const {
    std::vector<engine::Object*> out = GetTilesAround(center, includeUnexplored);
    const SingleTile* t = TileOf(center);
    if (!t) return out;
    const int32_t x = t->corX, y = t->corY;
    // Adding the straight two-step cells completes a diamond of 12 cells, not a 5 x 5 square: (x +
    // 2, y + 1) is out of reach. A corner tile is left with 5.
    AppendIf(out, x, y + 2, includeUnexplored);
    AppendIf(out, x + 2, y, includeUnexplored);
    AppendIf(out, x - 2, y, includeUnexplored);
    AppendIf(out, x, y - 2, includeUnexplored);
    return out;
}

bool MapManager::CanBeExplored(int32_t x, int32_t y) const {
    if (!map.Contains(x, y)) return false;
    // No skip of the tile itself: on an edge the clamp lands on it, so an explored edge tile answers true.
    const GridCell candidates[4] = {{std::min(x + 1, map.width() - 1), y},
                                    {std::max(x - 1, 0), y},
                                    {x, std::min(y + 1, map.height() - 1)},
                                    {x, std::max(y - 1, 0)}};
    for (const GridCell& c : candidates) {
        const SingleTile* t = TileAt(c.x, c.y);
        // One explored tile among the candidates is enough, which is how exploration grows
        // outwards from known ground.
        if (t && t->isExplored) return true;
    }
    return false;
}

bool MapManager::ValidateTypeOfAdjustedTiles(int32_t x, int32_t y, TileType tileType) const {
    if (!map.Contains(x, y)) return false;
    const GridCell candidates[4] = {{std::min(x + 1, map.width() - 1), y},
                                    {std::max(x - 1, 0), y},
                                    {x, std::min(y + 1, map.height() - 1)},
                                    {x, std::max(y - 1, 0)}};
    // As in CanBeExplored, the clamp brings in the tile itself at an edge, so an explored edge
    // tile of the wanted kind answers true on its own.
    for (const GridCell& c : candidates) {
        const SingleTile* t = TileAt(c.x, c.y);
        if (t && t->tileType == tileType && t->isExplored) return true;
    }
    return false;
}

int32_t MapManager::GetNumberOfTiles(TileType tileType) const {
    int32_t count = 0;
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const SingleTile* t = TileAt(x, y);
            // Matches on tileID, not on tileType as above, and counts unexplored tiles too.
            if (t && t->tileID == ToInt(tileType)) ++count;
        }
    return count;
}

int32_t MapManager::CachedNumberOfTiles(TileType tileType) const {
    // One kind is remembered at a time, so alternating between two kinds rescans on every call.
    // The valid flag is needed because the empty cache holds None and version 0, which a first
    // question about None would otherwise match. Code that puts a tile into a cell must raise
    // cellsVersion_, or an old count is returned.
    if (!countCache_.valid || countCache_.kind != tileType || countCache_.version != cellsVersion_)
        countCache_ = {tileType, cellsVersion_, GetNumberOfTiles(tileType), true};
    return countCache_.count;
}

engine::Object* MapManager::GetRandomTile() {
    if (map.empty()) return nullptr;
    // Range leaves out its upper end, so a width of 10 gives 0 to 9. Unexplored tiles can be drawn
    // as well.
    const int32_t x = engine().random().Range(0, map.width());
    const int32_t y = engine().random().Range(0, map.height());
    return map(x, y);
}

std::vector<engine::Object*> MapManager::GetAvailableInitialDisasterTiles(Disaster disaster) const {
    std::vector<engine::Object*> out;
    // Needed because the choice below treats whatever is neither flood nor fire as plague; None
    // would otherwise list the plague candidates.
    if (disaster == Disaster::None) return out;
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const SingleTile* t = TileAt(x, y);
            if (!t) continue;
            const bool passes = disaster == Disaster::Flood  ? t->IsInitialFlood()
                                : disaster == Disaster::Fire ? t->IsInitialFire()
                                                             : t->PlaguePossible();
            if (passes) out.push_back(map(x, y));
        }
    return out;
}

}  // namespace kemet
