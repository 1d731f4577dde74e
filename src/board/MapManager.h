#pragma once
// The map: the square grid of tile objects, the two protection grids, the neighbourhood queries the
// rules use, and the building of the board when the game scene starts (generation, challenge map,
// saved map) with the two primitives that change a cell, SwapTile and SwapToOriginalTile.
//
// Whole-grid scans run x outer, y inner, both ascending; tiles are created in that order as children
// of mapContainer, so child index x * width + y is cell (x, y) after generation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/Disaster.h"
#include "board/Grid.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "board/TileType.h"
#include "challenge/ChallengeMapData.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "persistence/SaveData.h"

namespace engine {
class Object;
}

namespace kemet {

class ITileDisplay;
class LevelManager;

class MapManager : public engine::Component {
  public:
    static MapManager* current;

    LevelManager* levelManager = nullptr;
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

    // Wired by the scene to the parts that sit above the board: showing the level's main quest once a
    // saved map is rebuilt, and counting a wonder restored from a save towards the wonder goal.
    std::function<void()> showMainQuest;
    std::function<void()> wonderTileLoaded;
    // The HUD as the tiles see it, and the tutorial's dialogue by number; wired by the scene, may be
    // empty (nothing is shown then).
    ITileDisplay* tileDisplay = nullptr;
    std::function<void(int32_t)> startTutorialDialogue;

    void Awake() override;
    void Start() override;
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

    // --- building the board ---
    void GenerateMap();
    void StartChallenge();
    void StartScenario();
    void GenerateNewMap();
    void FillTileList();
    void GenerateStartBuildings();
    void GenerateBonusTiles(engine::Object* centerTile);
    void GenerateChallengeMap();
    // False (and logged) when the record does not fit this map; nothing is changed then.
    bool LoadMap(const SaveData& mapData);

    engine::Object* SwapTile(int32_t x, int32_t y, const TileTemplate* tile, bool isFlood, bool setOriginal);
    engine::Object* SwapToOriginalTile(engine::Object* tile);

    engine::Routine DelayedSwapBuilding(engine::Object* centerTile);
    engine::Routine DelayedBonusTilesBuilding(engine::Object* centerTile);
    engine::Routine DelayedLoadBuilding(int32_t x, int32_t y, engine::Object* originalTileGO,
                                        const SaveData* mapData);
    engine::Routine DelayedLoadWonders(const SaveData* mapData);
    engine::Routine DelayedFire(SingleTile* tile);
    engine::Routine DelayedPlague(SingleTile* tile);

    // The three grids, all cells empty or 0.
    void CreateGrids();

  private:
    // A new cell tile: child of mapContainer, named after its cell, scale 1, a fog picture drawn.
    SingleTile* CreateCellTile(const TileTemplate* tile, int32_t x, int32_t y);
    const TileTemplate* TemplateOf(TileType kind) const;
    bool Passes(const SingleTile* t, bool includeUnexplored) const {
        return t && (includeUnexplored || t->isExplored);
    }
    void AppendIf(std::vector<engine::Object*>& out, int32_t x, int32_t y, bool includeUnexplored) const;

    SaveData loadedSave_;  // the record the load routines read, alive until the next load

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
