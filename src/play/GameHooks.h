#pragma once
// The seams between level play and its neighbours. GameManager and EventManager implement the first
// three (LevelManager and TimeSystem hold them through these, so set-up can be tested with small
// recorders); the heads-up display and the score uploader implement the last two.
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class Object;
}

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

// The score uploader: queues a finished run's time (game seconds) for a campaign level or the weekly
// challenge, then sends it. The game controller queues inside the stored-settings transaction that
// keeps the best time, so the two are kept together, and runs the routine UploadScore returns.
class IScoreUploader {
  public:
    virtual ~IScoreUploader() = default;
    // The item written to the queue of results to send; empty when it could not be queued.
    virtual std::string QueueScore(float score, int32_t campaign) = 0;
    // Sends the queued item (taking it out of the queue once the server has it); with no item, the
    // result is sent once, unqueued.
    virtual engine::Routine UploadScore(float score, int32_t campaign, std::string queued) = 0;
};

// What the game controller asks of the heads-up display besides the refusal shake.
class IGameHud {
  public:
    virtual ~IGameHud() = default;
    // The burst played over a tile that was explored or built on.
    virtual void PlayParticleEffect(engine::Object* tile) = 0;
    // Opens the "demolish this building?" confirmation.
    virtual void OpenDemolishVerification() = 0;
    // The win panel's time, already formatted.
    virtual void SetWinScoreText(const std::string& text) = 0;
};

}  // namespace kemet
