#pragma once
// What level set-up and the clock need from the game controller and the disaster engine, which sit
// beside this folder and arrive later. The scene hands their live instances to LevelManager and
// TimeSystem through these, so set-up can be tested with small recorders.
#include <cstdint>

namespace kemet {

// The game controller's goals.
class GoalsSink {
  public:
    virtual ~GoalsSink() = default;
    // Copies the seven goals of the level in play (SceneTransferObject::current->currentLevelTemplate).
    virtual void SetGoal() = 0;
    // Wonders the level asks for; 0 switches the wonder goal off.
    virtual void SetObjectiveWonderTiles(int32_t count) = 0;
};

// The disaster engine's two countdown lengths, in game seconds.
class DisasterTimersSink {
  public:
    virtual ~DisasterTimersSink() = default;
    virtual void SetDisasterTimes(float maxTime, float initialMaxTime) = 0;
};

// The game controller's speed factor: 1 in play, 0 during dialogues and after victory.
class GameSpeedSource {
  public:
    virtual ~GameSpeedSource() = default;
    virtual float GameSpeed() const = 0;
};

}  // namespace kemet
