#pragma once
// The map: the square grid of tile objects, the two protection grids, the neighbourhood queries the
// rules use (MapManager.cpp), and the cell primitives every change goes through: a new cell tile,
// SwapTile and SwapToOriginalTile, and the draw pile of a new map (MapManagerCells.cpp). Building the
// level's map when the game scene starts is level play's (play/MapStartUp).
//
// Whole-grid scans run x outer, y inner, both ascending; tiles are created in that order as children
// of mapContainer, so child index x * width + y is cell (x, y) after generation. A swap keeps it so:
// the new tile takes the old one's index and the old one (kept underneath, or going) moves to the end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Component.h"
#include "model/Disaster.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace engine {
class Object;
}

namespace kemet {

class ITileDisplay;
class ITileGame;

class MapManager : public engine::Component {
  public:
    static MapManager* current;

    engine::Object* mapContainer = nullptr;
    Grid<engine::Object*> map;
    Grid<int32_t> protectionMap;        // wells covering the cell; > 0 cannot burn
    Grid<int32_t> apothecaryEffectMap;  // apothecaries covering the cell; > 0 cannot catch the plague
    std::vector<const TileTemplate*> mapTiles;
    std::vector<int32_t> tilesChance;  // copies of mapTiles[i] in the draw pile
    std::vector<const TileTemplate*> tilesStack;
    const TileTemplate* mainBuildingTemplate = nullptr;
    const TileTemplate* floodTemplate = nullptr;
    const TileTemplate* meadowTemplate = nullptr;
    int32_t width = 10;
    int32_t height = 10;
    int32_t startPosX = 0;
    int32_t startPosY = 0;
    int32_t disasterCount = 0;
    std::vector<std::string> fogOfWars;  // sprite names

    // The game in play and the HUD as the tiles see them, and the tutorial's dialogue by number; wired
    // by the scene, may be empty (the tiles then skip what they would have done with them).
    ITileGame* tileGame = nullptr;
    ITileDisplay* tileDisplay = nullptr;
    std::function<void(int32_t)> startTutorialDialogue;

    void Awake() override;
    void OnDestroy() override;

    // --- queries: new lists, nothing changed ---
    std::vector<engine::Object*> GetAdjacentTiles(const engine::Object* go, bool includeUnexplored) const;
    std::vector<GridCell> GetAdjacentCoordinates(const engine::Object* go) const;
    std::vector<engine::Object*> GetTilesAround(const engine::Object* center, bool includeUnexplored) const;
    std::vector<engine::Object*> GetTilesInRadius2(const engine::Object* center,
                                                   bool includeUnexplored) const;
    bool CanBeExplored(int32_t x, int32_t y) const;
    bool ValidateTypeOfAdjustedTiles(int32_t x, int32_t y, TileType tileType) const;
    int32_t GetNumberOfTiles(TileType tileType) const;
    // The same, remembered until a cell changes: every house that starts in a frame asks for it, and a
    // loaded town has thousands.
    int32_t CachedNumberOfTiles(TileType tileType) const;
    engine::Object* GetRandomTile();
    std::vector<engine::Object*> GetAvailableInitialDisasterTiles(Disaster disaster) const;

    // The tile component of cell (x, y); null outside the grid or for an empty cell.
    SingleTile* TileAt(int32_t x, int32_t y) const;
    static SingleTile* TileOf(const engine::Object* go);

    // --- cells ---
    // The three grids, all cells empty or 0.
    void CreateGrids();
    // A new cell tile in (x, y): child of mapContainer, named after its cell, scale 1, a fog picture
    // drawn, stored in the grid.
    SingleTile* CreateCellTile(const TileTemplate* tile, int32_t x, int32_t y);
    engine::Object* SwapTile(int32_t x, int32_t y, const TileTemplate* tile, bool isFlood, bool setOriginal);
    engine::Object* SwapToOriginalTile(engine::Object* tile);
    // Gives a tile that stands on nothing an explored ground tile underneath (inactive, in its cell,
    // its own underlying tile), which demolition, fire and a drained flood then give back. Returns it.
    SingleTile* PutGroundUnder(SingleTile* tile, const TileTemplate* ground);
    // The draw pile of a new map: mapTiles[i] tilesChance[i] times, shuffled.
    void FillTileList();
    // The registry's template of a kind, or null.
    const TileTemplate* TemplateOf(TileType kind) const;

  private:
    bool Passes(const SingleTile* t, bool includeUnexplored) const {
        return t && (includeUnexplored || t->isExplored);
    }
    void AppendIf(std::vector<engine::Object*>& out, int32_t x, int32_t y, bool includeUnexplored) const;
    // The child index where cell (x, y)'s tile is laid out on a map built in scan order.
    int CellIndex(int32_t x, int32_t y) const;

    // Raised whenever a cell gets another tile object.
    uint64_t cellsVersion_ = 0;
    struct CountCache {
        TileType kind = TileType::None;
        uint64_t version = 0;
        int32_t count = 0;
        bool valid = false;
    };
    mutable CountCache countCache_;
};

}  // namespace kemet
