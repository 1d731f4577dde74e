#pragma once
// Seeds the game scene from the level in play: resource counts, disaster timers, goals, the start
// position and tile chances of a new map, the sacred grounds, and the clock of a resumed game.
//
// Its Start must run before the map manager's (so a resumed game's saved counts and clock overwrite
// the template's) and before the disaster engine's (so the first countdown is startDisasterTime):
// the scene creates the LevelManager before either.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace kemet {

class LevelTemplate;
class MapManager;
class StatsManager;
class TimeSystem;
class GoalsSink;
class DisasterTimersSink;

class LevelManager : public engine::Component {
  public:
    LevelTemplate* currentLevelTemplate = nullptr;
    engine::Label* objectiveDescription = nullptr;
    TimeSystem* timeSystem = nullptr;
    // The board the start position, tile chances and sacred grounds go to, and the counts the level's
    // start counts go to; wired by the scene.
    MapManager* mapManager = nullptr;
    StatsManager* statsManager = nullptr;
    // The game controller and the disaster engine, wired by the scene.
    GoalsSink* goals = nullptr;
    DisasterTimersSink* disasterTimers = nullptr;

    void Awake() override;
    void Start() override;

    void AssignLevelObjective();
    // Before new-map generation creates any tile.
    void AssignStartingPosition();
    // Right after the main building of a new map, and 0.1 s after a saved map was rebuilt.
    void GenerateSacredGrounds();
    // First thing when a saved map is rebuilt.
    void SetTimeFromLoad();
};

}  // namespace kemet
