#pragma once
// Builds the level's map when the game scene starts, in one of three ways: a new map drawn from the
// level's tile chances, the weekly challenge map rebuilt from its record, or a saved game rebuilt from
// its matrices, each finished by short timed routines 0.1 s later (start buildings, bonus tiles,
// loaded buildings, fires, plagues and wonders). The map manager beside it keeps the grid and the cell
// primitives these steps use; this half reads the level in play (the scene-transfer object, the level
// manager, the counts and the clock), which the board knows nothing of.
//
// It sits on the map manager's object and starts right after it, so the level manager (created before)
// has seeded counts, timers and goals first, and a saved game's counts and clock overwrite them.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "model/SaveData.h"

namespace engine {
class Object;
}

namespace kemet {

class LevelManager;
class MapManager;
class SingleTile;
class StatsManager;
class TimeSystem;

class MapStartUp : public engine::Component {
  public:
    // Wired by the scene.
    MapManager* mapManager = nullptr;
    LevelManager* levelManager = nullptr;
    StatsManager* statsManager = nullptr;
    TimeSystem* timeSystem = nullptr;
    // The parts above level play: showing the level's main quest once a saved map is rebuilt (and on a
    // new challenge map, whose quest needs the goals of the week), and
    // counting a wonder restored from a save towards the wonder goal. Either may be empty.
    std::function<void()> showMainQuest;
    std::function<void()> wonderTileLoaded;

    void Start() override;

    void GenerateMap();
    void StartChallenge();
    void StartScenario();
    void GenerateNewMap();
    void GenerateStartBuildings();
    void GenerateBonusTiles(engine::Object* centerTile);
    void GenerateChallengeMap();
    // False (and logged) when the record does not fit this map; nothing is changed then.
    bool LoadMap(const SaveData& mapData);

    engine::Routine DelayedSwapBuilding(engine::Object* centerTile);
    engine::Routine DelayedBonusTilesBuilding(engine::Object* centerTile);
    engine::Routine DelayedLoadBuilding(int32_t x, int32_t y, engine::Object* originalTileGO,
                                        const SaveData* mapData);
    engine::Routine DelayedLoadWonders(const SaveData* mapData);
    engine::Routine DelayedFire(SingleTile* tile);
    engine::Routine DelayedPlague(SingleTile* tile);

  private:
    // False, with a log line, when the scene handed over no map manager.
    bool HasMap() const;
    // Rebuilds the saved map when the record holds one and it fits this map (true); otherwise logs
    // that a new map is made and whether a record was there at all.
    bool ResumeSavedMap(const SaveData* save, bool holdsMap);

    SaveData loadedSave_;  // the record the load routines read, alive until the next load
};

}  // namespace kemet
