// Building the board when the game scene starts: a new map from the level's chances, the weekly
// challenge map from its record, or a saved map; and the 0.1 s routines that finish each of them.
#include <string>

#include "board/MapManager.h"
#include "board/MapValidation.h"
#include "board/TileManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"

namespace kemet {

namespace {

constexpr double kFinishDelay = 0.1;  // the finishing steps run this long after the map is built

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Saves and challenge records assume a square grid and a registry to build from.
std::string SaveFault(const SaveData& save, int32_t width, int32_t height) {
    // An empty result means the save can be used. The square check comes first because validation
    // is given the width alone, and the registry check because its dictionary is read on the last
    // line.
    if (width != height) return "the map is not square";
    if (!TileManager::current) return "there is no tile registry";
    return ValidateSaveData(save, width, TileManager::current->tileTemplateDictionary);
}

std::string ChallengeFault(const ChallengeMapData* record, int32_t width, int32_t height) {
    // The record must be ruled out as null before validation dereferences it; the other checks
    // follow SaveFault.
    if (!record) return "there is no challenge record";
    if (width != height) return "the map is not square";
    if (!TileManager::current) return "there is no tile registry";
    return ValidateChallengeData(*record, width, TileManager::current->tileTemplateDictionary);
}

}  // namespace

void MapManager::Start() {
    GenerateMap();
}

const TileTemplate* MapManager::TemplateOf(TileType kind) const {
    const TileManager* tiles = TileManager::current;
    // Asking HasTemplate before at() lets an unknown kind come back as null, which callers test
    // for or rule out beforehand.
    if (!tiles || !tiles->tileTemplateDictionary.HasTemplate(kind)) return nullptr;
    return tiles->tileTemplateDictionary.at(kind);
}

void MapManager::GenerateMap() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Without a transfer object there is no telling a challenge from a scenario, so the grids are
    // left untouched.
    if (!transfer) {
        engine::Log::Error("No level was handed over to the game scene; the map is not built");
        return;
    }
    if (transfer->isChallenge)
        StartChallenge();
    else
        StartScenario();
}

void MapManager::StartChallenge() {
    engine::Log::Info("Challenge started");
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const SaveData* save = transfer ? transfer->savedGame.get() : nullptr;
    bool present = save != nullptr;
    // For a challenge, a year other than 0 marks a game already under way. A save with year 0 goes
    // on to the challenge record below, and is not validated.
    if (save && save->years != 0) {
        const std::string fault = SaveFault(*save, width, height);
        if (fault.empty()) {
            engine::Log::Info("Saved Game found, map loaded");
            LoadMap(*save);
            return;
        }
        engine::Log::Warning("Saved game refused: " + fault);
        // Affects just the log line below; a refused save and a missing one both end in
        // GenerateChallengeMap.
        present = false;  // start as if there were none
    }
    engine::Log::Info(present ? "Level loaded from GameScene -> Generate map"
                              : "Saved Game not found, generate map");
    GenerateChallengeMap();
}

void MapManager::StartScenario() {
    engine::Log::Info("Scenario started");
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const SaveData* save = transfer ? transfer->savedGame.get() : nullptr;
    bool present = save != nullptr;
    // A scenario is recognised as saved by its terrain matrix, not by its year as in
    // StartChallenge. With an empty matrix the save counts as present, yet a new map is generated.
    if (save && !save->originalTilesMatrix.empty()) {
        const std::string fault = SaveFault(*save, width, height);
        if (fault.empty()) {
            engine::Log::Info("Saved Game found, map loaded");
            LoadMap(*save);
            return;
        }
        engine::Log::Warning("Saved game refused: " + fault);
        present = false;
    }
    engine::Log::Info(present ? "Level loaded from GameScene -> Generate map"
                              : "Saved Game not found, generate map");
    GenerateNewMap();
}

void MapManager::FillTileList() {
    tilesStack.clear();
    for (size_t i = 0; i < tilesChance.size(); ++i) {
        // mapTiles may be shorter than tilesChance; the surplus chances find no template and add
        // nothing to the pile. Chances of 0 are passed over without a warning.
        const TileTemplate* t = i < mapTiles.size() ? mapTiles[i] : nullptr;
        if (!t) {
            if (tilesChance[i] > 0)
                engine::Log::Warning("Tile chance " + std::to_string(i) + " has no template");
            continue;
        }
        for (int32_t n = 0; n < tilesChance[i]; ++n)
            tilesStack.push_back(t);
    }
    // The loop above lays equal tiles in runs, and GenerateNewMap deals from the front, so this
    // shuffle is what scatters them over the map.
    engine().random().Shuffle(tilesStack);
}

void MapManager::GenerateNewMap() {
    CreateGrids();
    LevelManager* level = levelManager ? levelManager : LevelManager::current;
    if (level) level->AssignStartingPosition();
    FillTileList();
    // The cell loop indexes the pile right after a refill, so an empty pile has to be caught here.
    // Refills use the same chances, so one check covers them too.
    if (tilesStack.empty()) {
        engine::Log::Error("The level's tile chances give no tiles; the map is not built");
        return;
    }
    // Position in the current pile. With 40 tiles for 10 x 10 cells the pile is filled again
    // before the 41st and the 81st cell, the warning is logged once, and 20 tiles are left over at
    // the end.
    size_t next = 0;
    bool refilled = false;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (next == tilesStack.size()) {
                // Chances that add up to fewer tiles than cells: draw again from a fresh pile.
                if (!refilled)
                    engine::Log::Warning("The level's tile chances give fewer tiles than the map has cells");
                refilled = true;
                FillTileList();
                next = 0;
            }
            CreateCellTile(tilesStack[next++], x, y);
            protectionMap(x, y) = 0;
            apothecaryEffectMap(x, y) = 0;
        }
    }
    tilesStack.clear();  // what was left over is dropped

    // The terrain is already laid at this point; what is given up is the main building and
    // everything placed relative to it.
    if (!map.Contains(startPosX, startPosY) || !mainBuildingTemplate) {
        engine::Log::Error("The main building cannot be placed at " + std::to_string(startPosX) + ", " +
                           std::to_string(startPosY));
        return;
    }
    engine::Object* main = SwapTile(startPosX, startPosY, mainBuildingTemplate, false, true);
    SingleTile* mainTile = TileOf(main);
    mainTile->ExploreTile();
    // The main building counts as its own ground, replacing whatever terrain the swap recorded as
    // lying underneath.
    mainTile->originalTile = main;

    if (level) level->GenerateSacredGrounds();

    // Unlike the neighbour queries these cells are not clamped. TileAt returns null off the grid,
    // so a start at (0, 0) explores just (1, 0) and (0, 1).
    const GridCell around[4] = {{startPosX + 1, startPosY},
                                {startPosX - 1, startPosY},
                                {startPosX, startPosY + 1},
                                {startPosX, startPosY - 1}};
    for (const GridCell& c : around)
        if (SingleTile* t = TileAt(c.x, c.y)) t->ExploreTile();

    // Both routines wait the same 0.1 s. The start buildings are queued first because
    // GenerateBonusTiles passes over cells that are already built on.
    StartRoutine(DelayedSwapBuilding(main));
    StartRoutine(DelayedBonusTilesBuilding(main));
}

void MapManager::GenerateStartBuildings() {
    const LevelManager* level = levelManager ? levelManager : LevelManager::current;
    const LevelTemplate* levelTemplate = level ? level->currentLevelTemplate : nullptr;
    if (!levelTemplate) return;
    const auto& positions = levelTemplate->startBuildingsPositions;
    const auto& kinds = levelTemplate->startBuildings;
    // Positions and kinds are paired by index and the loop stops at the shorter list: three
    // positions with two kinds leave the third cell as it was. Surplus kinds are ignored without a
    // warning.
    if (kinds.size() < positions.size())
        engine::Log::Warning("The level names " + std::to_string(kinds.size()) + " start buildings for " +
                             std::to_string(positions.size()) + " positions; the rest stay empty");
    const TileTemplate* water = TemplateOf(TileType::Water);
    const TileTemplate* plain = TemplateOf(TileType::Plain);
    for (size_t k = 0; k < positions.size() && k < kinds.size(); ++k) {
        const int32_t x = positions[k].x, y = positions[k].y;
        const TileType kind = kinds[k];
        const TileTemplate* building = TemplateOf(kind);
        // Both ground templates are required whatever the kind, so the swaps below can go ahead
        // without further checks. One bad entry is skipped and the rest are still placed.
        if (!map.Contains(x, y) || !building || !water || !plain) {
            engine::Log::Warning("Start building " + std::string(TileTypeName(kind)) + " at " +
                                 std::to_string(x) + ", " + std::to_string(y) + " cannot be placed");
            continue;
        }
        // The ground goes down before the building, replacing the random terrain, so that a ship
        // has water beneath it and other buildings have plain.
        if (kind == TileType::Ship) {
            SwapTile(x, y, water, false, true);
        } else {
            engine::Object* ground = SwapTile(x, y, plain, false, true);
            TileOf(ground)->originalTile = ground;
        }
        // This explores the ground just swapped in, while it is still the tile in the cell; the
        // building goes on top afterwards.
        TileAt(x, y)->ExploreTile();
        SwapTile(x, y, building, false, true);
    }
}

void MapManager::GenerateBonusTiles(engine::Object* centerTile) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !centerTile) return;
    // A reference, so the hand-over list itself is used up: placed kinds are gone from it, and
    // kinds that found no free cell remain in it.
    auto& bonusTiles = transfer->bonusTiles;
    const TileTemplate* meadow = TemplateOf(TileType::Meadow);
    if (!meadow) {
        engine::Log::Warning("No meadow template: the bonus tiles are not placed");
        return;
    }
    // Cells come nearest first: the four sides, the diagonals, then two steps straight out, 12 at
    // most. The list is taken before any swap, and each turn replaces just its own candidate, so
    // the later entries still stand in their cells.
    for (engine::Object* candidate : GetTilesInRadius2(centerTile, true)) {
        // A kind without a template is dropped without using up a cell.
        while (!bonusTiles.empty() && !TemplateOf(bonusTiles.front())) {
            engine::Log::Warning("Bonus tile " + std::to_string(ToInt(bonusTiles.front())) +
                                 " has no template");
            bonusTiles.erase(bonusTiles.begin());
        }
        if (bonusTiles.empty()) break;
        SingleTile* t = TileOf(candidate);
        // A built cell is skipped without using up a bonus kind, which then goes to the next free
        // cell.
        if (t->isBuild) continue;
        if (!t->isExplored) t->ExploreTile();
        // Copied out because t is no longer the tile of this cell after the first swap.
        const int32_t x = t->corX, y = t->corY;
        // The meadow goes in first so that the bonus tile has a meadow underneath it instead of
        // the random terrain.
        TileOf(SwapTile(x, y, meadow, false, true))->ExploreTile();
        SwapTile(x, y, TemplateOf(bonusTiles.front()), false, true);
        bonusTiles.erase(bonusTiles.begin());
    }
}

void MapManager::GenerateChallengeMap() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const ChallengeMapData* record = transfer ? transfer->challengeData.get() : nullptr;
    // Checked before anything is changed, so a refused record can still fall back to a new map on
    // untouched grids.
    const std::string fault = ChallengeFault(record, width, height);
    if (!fault.empty()) {
        engine::Log::Warning("Challenge map refused: " + fault + "; a new map is generated");
        GenerateNewMap();
        return;
    }
    CreateGrids();
    if (TimeSystem::current) TimeSystem::current->years = record->startYear;
    engine::Object* centre = nullptr;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            // Records and saves are stored column by column, x being the outer index: on a map 10
            // wide, cell (2, 3) is entry 23. The square check makes width serve as the column
            // height as well.
            const size_t d = static_cast<size_t>(x) * static_cast<size_t>(width) + static_cast<size_t>(y);
            // The tile is used without a null check, which relies on ChallengeFault having refused
            // kinds that the registry does not know.
            SingleTile* t = CreateCellTile(TemplateOf(record->originalTilesMatrix[d]), x, y);
            if (record->exploredMatrix[d]) t->ExploreTile();
            if (t->tileType == TileType::Camp) centre = t->gameObject;  // the last camp wins
        }
    }
    // With no camp on the map the centre is still null, and GenerateBonusTiles then returns
    // without placing anything.
    StartRoutine(DelayedBonusTilesBuilding(centre));
}

bool MapManager::LoadMap(const SaveData& mapData) {
    // Checked here as well as by the two start methods, so a direct call with an unusable save
    // returns false and leaves the present board standing.
    const std::string fault = SaveFault(mapData, width, height);
    if (!fault.empty()) {
        engine::Log::Error("Saved game not loaded: " + fault);
        return false;
    }
    // The delayed routines keep a pointer to the save and read it after this call has returned, so
    // they are given the member copy and not the caller's object.
    loadedSave_ = mapData;
    const SaveData& save = loadedSave_;

    if (LevelManager* level = levelManager ? levelManager : LevelManager::current) level->SetTimeFromLoad();
    if (StatsManager::current) StatsManager::current->SetResourcesFromLoad();

    // Routines still pending from an earlier build point at tiles that are about to go.
    StopAllRoutines();
    // Immediate, because the new tiles are laid out by child index from 0; old children still
    // present would shift them. CreateGrids then drops the pointers to the destroyed tiles.
    if (mapContainer) engine().DestroyChildrenImmediate(mapContainer);
    CreateGrids();

    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const size_t p = static_cast<size_t>(x) * static_cast<size_t>(width) + static_cast<size_t>(y);
            const TileType key = save.originalTilesMatrix[p];
            // A cell with a terrain entry gets that terrain first and its building later. None
            // means nothing lies underneath, and the building entry alone makes the tile.
            if (key != TileType::None) {
                SingleTile* t = CreateCellTile(TemplateOf(key), x, y);
                protectionMap(x, y) = 0;
                t->actionTimer = save.timesMatrix[p];
                if (save.exploredMatrix[p]) t->ExploreTile();
                // The same kind in both matrices means bare terrain: the tile is its own ground
                // and can take its fire or plague directly.
                if (save.buildingsMatrix[p] == key) {
                    t->originalTile = t->gameObject;
                    if (save.fireMatrix[p]) StartRoutine(DelayedFire(t));
                    if (save.plagueMatrix[p]) StartRoutine(DelayedPlague(t));
                } else {
                    // Fire and plague are not started here, since they belong to the building.
                    // DelayedLoadBuilding starts them once it stands, so they appear about 0.2 s
                    // after loading instead of 0.1 s.
                    StartRoutine(DelayedLoadBuilding(x, y, t->gameObject, &save));
                }
            } else {
                SingleTile* t = CreateCellTile(TemplateOf(save.buildingsMatrix[p]), x, y);
                t->actionTimer = save.timesMatrix[p];
                if (save.fireMatrix[p]) StartRoutine(DelayedFire(t));
                if (save.plagueMatrix[p]) StartRoutine(DelayedPlague(t));
                if (save.exploredMatrix[p]) t->ExploreTile();
            }
        }
    }
    // Queued after the loop, so the buildings' routines that wait the same time have been started
    // before it.
    StartRoutine(DelayedLoadWonders(&save));
    return true;
}

engine::Routine MapManager::DelayedSwapBuilding(engine::Object* /*centerTile*/) {
    co_await engine::Wait{kFinishDelay};
    GenerateStartBuildings();
}

engine::Routine MapManager::DelayedBonusTilesBuilding(engine::Object* centerTile) {
    co_await engine::Wait{kFinishDelay};
    GenerateBonusTiles(centerTile);
}

engine::Routine MapManager::DelayedLoadBuilding(int32_t x, int32_t y, engine::Object* originalTileGO,
                                                const SaveData* mapData) {
    co_await engine::Wait{kFinishDelay};
    const size_t p = static_cast<size_t>(x) * static_cast<size_t>(width) + static_cast<size_t>(y);
    engine::Object* building = SwapTile(x, y, TemplateOf(mapData->buildingsMatrix[p]), false, true);
    SingleTile* t = TileOf(building);
    // Set after the swap so that the building rests on the terrain tile LoadMap created for this
    // cell, whatever the swap itself recorded.
    t->originalTile = originalTileGO;
    // The swap brought in a new tile object, so time, fog, fire and plague have to be restored on
    // it; those set on the terrain do not carry over.
    t->actionTimer = mapData->timesMatrix[p];
    if (mapData->exploredMatrix[p]) t->ExploreTile();
    if (mapData->fireMatrix[p]) StartRoutine(DelayedFire(t));
    if (mapData->plagueMatrix[p]) StartRoutine(DelayedPlague(t));
}

engine::Routine MapManager::DelayedLoadWonders(const SaveData* mapData) {
    co_await engine::Wait{kFinishDelay};
    // The sacred grounds come from the level and have to be laid before the loop below restores
    // their explored state and the finished wonders.
    if (LevelManager* level = levelManager ? levelManager : LevelManager::current)
        level->GenerateSacredGrounds();
    if (showMainQuest) showMainQuest();
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const size_t p = static_cast<size_t>(x) * static_cast<size_t>(width) + static_cast<size_t>(y);
            const TileType kind = mapData->buildingsMatrix[p];
            if (kind != TileType::Wonder && kind != TileType::Sacred) continue;
            const bool explored = mapData->exploredMatrix[p];
            engine::Log::Info("Type - " + std::string(TileTypeName(kind)));
            engine::Log::Info(std::string("Explored - ") + TrueFalse(explored));
            // Looked up afresh, since the tile in the cell may have changed since LoadMap created
            // it.
            SingleTile* t = TileAt(x, y);
            if (explored) t->ExploreTile();
            // Sacred cells need no more than their explored state; what follows rebuilds a wonder.
            if (kind != TileType::Wonder) continue;
            if (t->allowedBuildings.empty() || !t->allowedBuildings.front().buildingTile) {
                engine::Log::Warning("The wonder at " + std::to_string(x) + ", " + std::to_string(y) +
                                     " has no building to restore");
                continue;
            }
            // The wonder is taken from the first allowed building of the tile now in the cell, not
            // from the registry. The callback then runs once for each wonder restored.
            SwapTile(t->corX, t->corY, t->allowedBuildings.front().buildingTile, false, true);
            if (wonderTileLoaded) wonderTileLoaded();
        }
    }
}

engine::Routine MapManager::DelayedFire(SingleTile* tile) {
    co_await engine::Wait{kFinishDelay};
    // The tile is held as a bare pointer across the wait. LoadMap stops all routines before it
    // destroys the old tiles, so a pending fire does not reach one of them.
    tile->CreateFire();
}

engine::Routine MapManager::DelayedPlague(SingleTile* tile) {
    co_await engine::Wait{kFinishDelay};
    tile->CreatePlague();
}

}  // namespace kemet
