// The level's map built at scene start: choosing the way, a new map, start buildings and bonus
// tiles, the challenge map, a saved map, and the timed routines that finish each of them.
#include "play/MapStartUp.h"

#include <string>

#include "board/MapManager.h"
#include "board/MapValidation.h"
#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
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
std::string SaveFault(const SaveData& save, const MapManager& map) {
    // Validation is given a single side length, which can only describe a square board. The
    // registry test has to come before the line that dereferences it.
    if (map.width != map.height) return "the map is not square";
    if (!TileManager::current) return "there is no tile registry";
    return ValidateSaveData(save, map.width, TileManager::current->tileTemplateDictionary);
}

// An empty string means the record can be built. Null is reported as a fault like the others, so
// the caller may pass its pointer unchecked.
std::string ChallengeFault(const ChallengeMapData* record, const MapManager& map) {
    if (!record) return "there is no challenge record";
    if (map.width != map.height) return "the map is not square";
    if (!TileManager::current) return "there is no tile registry";
    return ValidateChallengeData(*record, map.width, TileManager::current->tileTemplateDictionary);
}

// Saved matrices are flat, with x choosing the block and y the place inside it: on a board 10
// wide, cell (3, 4) is entry 34. The stride is the width although y runs along the height, so
// callers need the square map that SaveFault and ChallengeFault insist on.
size_t CellIndex(const MapManager& map, int32_t x, int32_t y) {
    return static_cast<size_t>(x) * static_cast<size_t>(map.width) + static_cast<size_t>(y);
}

}  // namespace

void MapStartUp::Start() {
    GenerateMap();
}

void MapStartUp::GenerateMap() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer) {
        engine::Log::Error("No level was handed over to the game scene; the map is not built");
        return;
    }
    // ResumeSavedMap dereferences mapManager without a test of its own, so the board must be
    // confirmed before either start is taken.
    if (!HasMap()) return;
    if (transfer->isChallenge)
        StartChallenge();
    else
        StartScenario();
}

void MapStartUp::StartChallenge() {
    engine::Log::Info("Challenge started");
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const SaveData* save = transfer ? transfer->savedGame.get() : nullptr;
    // A challenge save counts as holding a map when its year is not 0; StartScenario looks instead
    // at whether the tile matrix has entries.
    if (ResumeSavedMap(save, save && save->years != 0)) return;
    GenerateChallengeMap();
    // The challenge's quest reads its goal from the running goals, which are set by now.
    if (showMainQuest) showMainQuest();
}

void MapStartUp::StartScenario() {
    engine::Log::Info("Scenario started");
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const SaveData* save = transfer ? transfer->savedGame.get() : nullptr;
    if (ResumeSavedMap(save, save && !save->originalTilesMatrix.empty())) return;
    GenerateNewMap();
}

// True means a saved map was loaded and the caller must build nothing more. A save without a map
// and a save that SaveFault refuses both give false, so the caller goes on to a fresh map;
// `present` only decides which of the two log lines is written.
bool MapStartUp::ResumeSavedMap(const SaveData* save, bool holdsMap) {
    bool present = save != nullptr;
    if (save && holdsMap) {
        const std::string fault = SaveFault(*save, *mapManager);
        if (fault.empty()) {
            engine::Log::Info("Saved Game found, map loaded");
            // LoadMap makes the same checks that were just passed here, so its result is not
            // looked at.
            LoadMap(*save);
            return true;
        }
        engine::Log::Warning("Saved game refused: " + fault);
        present = false;  // start as if there were none
    }
    engine::Log::Info(present ? "Level loaded from GameScene -> Generate map"
                              : "Saved Game not found, generate map");
    return false;
}

bool MapStartUp::HasMap() const {
    if (mapManager) return true;
    engine::Log::Error("No map manager to build the level's map on");
    return false;
}

// The steps depend on one another: grids, start position and chances, the tile pile, one tile for
// each cell, the main building, the sacred grounds, and then the delayed start buildings and bonus
// tiles. A failure part way returns early and leaves out the steps after it.
void MapStartUp::GenerateNewMap() {
    if (!HasMap()) return;
    MapManager& m = *mapManager;
    m.CreateGrids();
    // Has to come before FillTileList, because it writes the chances from which the pile is made.
    if (levelManager) levelManager->AssignStartingPosition();
    m.FillTileList();
    // An empty pile would stay empty on a refill, and the loop below would then read an entry that
    // does not exist.
    if (m.tilesStack.empty()) {
        engine::Log::Error("The level's tile chances give no tiles; the map is not built");
        return;
    }
    // The pile is walked by index, not popped. With 100 cells and 60 tiles, the first 60 cells use
    // entries 0 to 59, then the 61st finds next equal to the size, refills and takes entry 0 of
    // the new pile.
    size_t next = 0;
    bool refilled = false;
    for (int32_t x = 0; x < m.width; ++x) {
        for (int32_t y = 0; y < m.height; ++y) {
            if (next == m.tilesStack.size()) {
                // Chances that add up to fewer tiles than cells: draw again from a fresh pile.
                if (!refilled)
                    engine::Log::Warning("The level's tile chances give fewer tiles than the map has cells");
                refilled = true;
                m.FillTileList();
                next = 0;
            }
            m.CreateCellTile(m.tilesStack[next++], x, y);
            m.protectionMap(x, y) = 0;
            m.apothecaryEffectMap(x, y) = 0;
        }
    }
    m.tilesStack.clear();  // what was left over is dropped

    // The start position is level data and may lie off the board. The cells already have their
    // tiles by now, so this return leaves a board without main building, sacred grounds or delayed
    // steps.
    if (!m.map.Contains(m.startPosX, m.startPosY) || !m.mainBuildingTemplate) {
        engine::Log::Error("The main building cannot be placed at " + std::to_string(m.startPosX) + ", " +
                           std::to_string(m.startPosY));
        return;
    }
    engine::Object* main = m.SwapTile(m.startPosX, m.startPosY, m.mainBuildingTemplate, false, true);
    SingleTile* mainTile = MapManager::TileOf(main);
    mainTile->ExploreTile();
    // The main building is recorded as its own original tile, so no earlier ground is remembered
    // beneath it.
    mainTile->originalTile = main;

    if (levelManager) levelManager->GenerateSacredGrounds();

    // The four side neighbours are opened, not the diagonals. They are looked up after the sacred
    // grounds were laid, so the tile explored is the one now in the cell and not one that has just
    // been swapped out.
    const GridCell around[4] = {{m.startPosX + 1, m.startPosY},
                                {m.startPosX - 1, m.startPosY},
                                {m.startPosX, m.startPosY + 1},
                                {m.startPosX, m.startPosY - 1}};
    for (const GridCell& c : around)
        if (SingleTile* t = m.TileAt(c.x, c.y)) t->ExploreTile();

    // Both routines wait equally long. The bonus step passes over cells whose isBuild is set, so
    // the cells it takes depend on what the start buildings have filled by then.
    StartRoutine(DelayedSwapBuilding(main));
    StartRoutine(DelayedBonusTilesBuilding(main));
}

void MapStartUp::GenerateStartBuildings() {
    const LevelTemplate* levelTemplate = levelManager ? levelManager->currentLevelTemplate : nullptr;
    if (!levelTemplate || !HasMap()) return;
    MapManager& m = *mapManager;
    const auto& positions = levelTemplate->startBuildingsPositions;
    const auto& kinds = levelTemplate->startBuildings;
    if (kinds.size() < positions.size())
        engine::Log::Warning("The level names " + std::to_string(kinds.size()) + " start buildings for " +
                             std::to_string(positions.size()) + " positions; the rest stay empty");
    const TileTemplate* water = m.TemplateOf(TileType::Water);
    const TileTemplate* plain = m.TemplateOf(TileType::Plain);
    // Kinds and positions are paired by index: 5 positions with 3 kinds give 3 buildings. An entry
    // that cannot be placed is skipped and the rest still go ahead.
    for (size_t k = 0; k < positions.size() && k < kinds.size(); ++k) {
        const int32_t x = positions[k].x, y = positions[k].y;
        const TileType kind = kinds[k];
        const TileTemplate* building = m.TemplateOf(kind);
        if (!m.map.Contains(x, y) || !building || !water || !plain) {
            engine::Log::Warning("Start building " + std::string(TileTypeName(kind)) + " at " +
                                 std::to_string(x) + ", " + std::to_string(y) + " cannot be placed");
            continue;
        }
        // A ship gets water beneath it and the other kinds get plain. Whatever tile the map draw
        // left in the cell is replaced first, so the building does not depend on it.
        if (kind == TileType::Ship) {
            m.SwapTile(x, y, water, false, true);
        } else {
            engine::Object* ground = m.SwapTile(x, y, plain, false, true);
            MapManager::TileOf(ground)->originalTile = ground;
        }
        // The swap has put a new tile in the cell, so it is looked up afresh and explored before
        // the building goes on top.
        m.TileAt(x, y)->ExploreTile();
        m.SwapTile(x, y, building, false, true);
    }
}

// Uses up the transfer object's bonusTiles from the front, one kind for each free cell, in the
// order GetTilesInRadius2 gives them. With two kinds and three candidates of which the first is
// built on, the second cell gets the first kind and the third cell the second. Kinds left over
// when the candidates run out are not placed here.
void MapStartUp::GenerateBonusTiles(engine::Object* centerTile) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !centerTile || !HasMap()) return;
    MapManager& m = *mapManager;
    auto& bonusTiles = transfer->bonusTiles;
    const TileTemplate* meadow = m.TemplateOf(TileType::Meadow);
    if (!meadow) {
        engine::Log::Warning("No meadow template: the bonus tiles are not placed");
        return;
    }
    for (engine::Object* candidate : m.GetTilesInRadius2(centerTile, true)) {
        // A kind without a template is dropped without using up a cell.
        while (!bonusTiles.empty() && !m.TemplateOf(bonusTiles.front())) {
            engine::Log::Warning("Bonus tile " + std::to_string(ToInt(bonusTiles.front())) +
                                 " has no template");
            bonusTiles.erase(bonusTiles.begin());
        }
        if (bonusTiles.empty()) break;
        SingleTile* t = MapManager::TileOf(candidate);
        // A built cell costs no bonus: the same kind stays at the front for the next candidate.
        if (t->isBuild) continue;
        if (!t->isExplored) t->ExploreTile();
        // Coordinates are copied out before the swap, because t belongs to the tile being replaced
        // and must not be used after it.
        const int32_t x = t->corX, y = t->corY;
        // The cell becomes an explored meadow first, and the bonus kind is then swapped onto that.
        MapManager::TileOf(m.SwapTile(x, y, meadow, false, true))->ExploreTile();
        m.SwapTile(x, y, m.TemplateOf(bonusTiles.front()), false, true);
        bonusTiles.erase(bonusTiles.begin());
    }
}

void MapStartUp::GenerateChallengeMap() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const ChallengeMapData* record = transfer ? transfer->challengeData.get() : nullptr;
    if (!HasMap()) return;
    MapManager& m = *mapManager;
    // ChallengeFault also covers a null record, so past this check the record can be dereferenced
    // freely.
    const std::string fault = ChallengeFault(record, m);
    if (!fault.empty()) {
        engine::Log::Warning("Challenge map refused: " + fault + "; a new map is generated");
        GenerateNewMap();
        return;
    }
    m.CreateGrids();
    // The year is set here because this path does not call AssignStartingPosition, which sets it
    // for a new map.
    if (timeSystem) timeSystem->years = record->startYear;
    // Stays null when the record holds no camp; GenerateBonusTiles then returns at once, and the
    // delayed routine still resets the chosen boxes.
    engine::Object* centre = nullptr;
    for (int32_t x = 0; x < m.width; ++x) {
        for (int32_t y = 0; y < m.height; ++y) {
            const size_t d = CellIndex(m, x, y);
            SingleTile* t = m.CreateCellTile(m.TemplateOf(record->originalTilesMatrix[d]), x, y);
            if (record->exploredMatrix[d]) t->ExploreTile();
            if (t->tileType == TileType::Camp) centre = t->gameObject;  // the last camp wins
        }
    }
    StartRoutine(DelayedBonusTilesBuilding(centre));
}

// Rebuilds the board from a save in two stages: ground tiles at once, then buildings, wonders,
// fire and plague from routines that wait kFinishDelay. Both refusals come before anything is
// destroyed, so a false return leaves the standing board in place.
bool MapStartUp::LoadMap(const SaveData& mapData) {
    // A resumed game keeps its saved counts: boxes chosen before are not for it.
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
    if (!HasMap()) return false;
    MapManager& m = *mapManager;
    const std::string fault = SaveFault(mapData, m);
    if (!fault.empty()) {
        engine::Log::Error("Saved game not loaded: " + fault);
        return false;
    }
    // The delayed routines read the save after this call has returned, when the caller's object
    // may be gone or changed. They are given a pointer to this member copy, which has to stay
    // unchanged until they finish.
    loadedSave_ = mapData;
    const SaveData& save = loadedSave_;

    if (levelManager) levelManager->SetTimeFromLoad();
    if (statsManager) statsManager->SetResourcesFromLoad();

    // Routines still pending from an earlier build point at tiles that are about to go.
    StopAllRoutines();
    if (m.mapContainer) engine().DestroyChildrenImmediate(m.mapContainer);
    m.CreateGrids();

    for (int32_t x = 0; x < m.width; ++x) {
        for (int32_t y = 0; y < m.height; ++y) {
            const size_t p = CellIndex(m, x, y);
            // Two matrices describe a cell: the ground, and what stands on it. If both say Plain,
            // the cell is bare plain and finished here. Ground Plain with building Well makes the
            // plain now and the well after the delay. If the ground is None, only the second
            // matrix is used.
            const TileType key = save.originalTilesMatrix[p];
            if (key != TileType::None) {
                SingleTile* t = m.CreateCellTile(m.TemplateOf(key), x, y);
                t->restoredFromSave = true;
                m.protectionMap(x, y) = 0;
                t->actionTimer = save.timesMatrix[p];
                if (save.exploredMatrix[p]) t->ExploreTile();
                if (save.buildingsMatrix[p] == key) {
                    t->originalTile = t->gameObject;
                    if (save.fireMatrix[p]) StartRoutine(DelayedFire(t));
                    if (save.plagueMatrix[p]) StartRoutine(DelayedPlague(t));
                } else {
                    // A building under a flood: the save keeps one level per cell, so the ground the
                    // building stood on is not in it. An explored plain takes its place.
                    if (t->isBuild) m.PutGroundUnder(t, m.TemplateOf(TileType::Plain));
                    // Saved fire and plague are not started on this tile, because it is about to
                    // be replaced and DelayedFire or DelayedPlague would be left holding the old
                    // one. DelayedLoadBuilding starts them on the building instead.
                    StartRoutine(DelayedLoadBuilding(x, y, t->gameObject, &save));
                }
            } else {
                // No ground kind was saved, so the tile is made straight from the building kind,
                // with nothing to swap in later.
                SingleTile* t = m.CreateCellTile(m.TemplateOf(save.buildingsMatrix[p]), x, y);
                t->restoredFromSave = true;
                t->actionTimer = save.timesMatrix[p];
                if (save.fireMatrix[p]) StartRoutine(DelayedFire(t));
                if (save.plagueMatrix[p]) StartRoutine(DelayedPlague(t));
                if (save.exploredMatrix[p]) t->ExploreTile();
            }
        }
    }
    StartRoutine(DelayedLoadWonders(&save));
    return true;
}

engine::Routine MapStartUp::DelayedSwapBuilding(engine::Object* /*centerTile*/) {
    co_await engine::Wait{kFinishDelay};
    GenerateStartBuildings();
}

engine::Routine MapStartUp::DelayedBonusTilesBuilding(engine::Object* centerTile) {
    co_await engine::Wait{kFinishDelay};
    GenerateBonusTiles(centerTile);
    // The chosen boxes are spent on this level; they do not carry into the next start.
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
}

// Second stage for a cell whose building differs from its ground. The pointer to the save is used
// only after the wait, so it must outlive this routine's start; LoadMap passes its member copy.
engine::Routine MapStartUp::DelayedLoadBuilding(int32_t x, int32_t y, engine::Object* originalTileGO,
                                                const SaveData* mapData) {
    co_await engine::Wait{kFinishDelay};
    MapManager& m = *mapManager;
    const size_t p = CellIndex(m, x, y);
    engine::Object* building = m.SwapTile(x, y, m.TemplateOf(mapData->buildingsMatrix[p]), false, true);
    SingleTile* t = MapManager::TileOf(building);
    // The swap yields a different tile from the one LoadMap prepared, so the restored flag, the
    // timer and the explored state have to be set again here. originalTile links back to the
    // ground that LoadMap made.
    t->restoredFromSave = true;
    t->originalTile = originalTileGO;
    t->actionTimer = mapData->timesMatrix[p];
    if (mapData->exploredMatrix[p]) t->ExploreTile();
    // These routines wait kFinishDelay once more, so a burning building gets its fire about 0.2 s
    // after the load and not 0.1 s.
    if (mapData->fireMatrix[p]) StartRoutine(DelayedFire(t));
    if (mapData->plagueMatrix[p]) StartRoutine(DelayedPlague(t));
}

engine::Routine MapStartUp::DelayedLoadWonders(const SaveData* mapData) {
    co_await engine::Wait{kFinishDelay};
    // Must come before the loop: it lays the level's wonder templates on the board, and a finished
    // wonder is restored below from the allowed buildings of the tile found in its cell.
    if (levelManager) levelManager->GenerateSacredGrounds();
    if (showMainQuest) showMainQuest();
    MapManager& m = *mapManager;
    for (int32_t x = 0; x < m.width; ++x) {
        for (int32_t y = 0; y < m.height; ++y) {
            const TileType kind = mapData->buildingsMatrix[CellIndex(m, x, y)];
            // A sacred ground needs only its explored state back, while a wonder also needs its
            // building. Other kinds were dealt with by LoadMap and DelayedLoadBuilding.
            if (kind != TileType::Wonder && kind != TileType::Sacred) continue;
            const bool explored = mapData->exploredMatrix[CellIndex(m, x, y)];
            engine::Log::Info("Type - " + std::string(TileTypeName(kind)));
            engine::Log::Info(std::string("Explored - ") + TrueFalse(explored));
            SingleTile* t = m.TileAt(x, y);
            if (explored) t->ExploreTile();
            if (kind != TileType::Wonder) continue;
            // front() on an empty list is undefined, so emptiness is tested first. A wonder that
            // cannot be restored is skipped without calling wonderTileLoaded.
            if (t->allowedBuildings.empty() || !t->allowedBuildings.front().buildingTile) {
                engine::Log::Warning("The wonder at " + std::to_string(x) + ", " + std::to_string(y) +
                                     " has no building to restore");
                continue;
            }
            m.SwapTile(t->corX, t->corY, t->allowedBuildings.front().buildingTile, false, true);
            // Called once for each wonder put back, so two restored wonders give two calls, both
            // after showMainQuest has run.
            if (wonderTileLoaded) wonderTileLoaded();
        }
    }
}

// The wait puts the fire off until LoadMap's loop is over and the cells have their tiles. The tile
// is held as a bare pointer meanwhile, so it has to exist still when the routine resumes.
engine::Routine MapStartUp::DelayedFire(SingleTile* tile) {
    co_await engine::Wait{kFinishDelay};
    tile->CreateFire();
}

// The same terms hold as for DelayedFire; a tile saved with both fire and plague gets one routine
// of each kind.
engine::Routine MapStartUp::DelayedPlague(SingleTile* tile) {
    co_await engine::Wait{kFinishDelay};
    tile->CreatePlague();
}

}  // namespace kemet
