#pragma once
// Not the input router (that is engine::EventSystem): EventManager is the disaster engine.
//
// The disaster engine: three risks recomputed twice a second from the buildings on the map, a
// countdown in game seconds, a weighted draw of the next kind ten seconds before it strikes, and the
// choice of the tiles it strikes first. The tiles then burn, flood or fall ill on their own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/Audio.h"
#include "model/Disaster.h"
#include "model/TileType.h"
#include "play/GameHooks.h"

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace kemet {

class DisasterManipulator;
class IDisasterAlerts;
class MapManager;
class SingleTile;
class SoundManager;

class EventManager : public engine::Component, public DisasterTimersSink {
  public:
    static EventManager* current;

    // Risk loop period, in engine seconds.
    static constexpr double kRiskPeriod = 0.5;
    // How long before a strike the next kind is chosen and its gauge warns, in game seconds.
    static constexpr float kWarningTime = 10;

    // A set kept in the order drawn, so an event strikes its tiles in a reproducible order.
    std::vector<engine::Object*> eventStartTiles;
    float time = 0;
    float maxTime = 0;
    float initialMaxTime = 0;
    int32_t initialFireCount = 0;
    int32_t initialFloodCount = 0;
    int32_t initialPlagueCount = 0;
    int32_t fireRisk = 0;
    int32_t floodRisk = 0;
    int32_t plagueRisk = 0;
    // Tiles burning, flooded and sick at the last scan: the risk above is of the next outbreak, which
    // buildings raise; these are the disasters under way, which the gauges show beside it.
    int32_t fireRaging = 0;
    int32_t floodRaging = 0;
    int32_t plagueRaging = 0;
    DisasterManipulator* floodManipulator = nullptr;
    DisasterManipulator* fireManipulator = nullptr;
    DisasterManipulator* plagueManipulator = nullptr;
    engine::AudioClipPtr fireSound;
    engine::AudioClipPtr floodSound;
    engine::AudioClipPtr plagueSound;
    // Template of the effect a plagued tile shows; the tiles instantiate it.
    const engine::Template* plagueAnimation = nullptr;
    std::vector<TileType> fireBoostingTiles;
    std::vector<TileType> floodBoostingTiles;
    std::vector<TileType> plagueBoostingTiles;
    Disaster selectedDisaster = Disaster::None;

    // Wired by the scene: the board the risks are read from and the events strike, and the game speed
    // the countdown runs by (1 without one).
    MapManager* mapManager = nullptr;
    const GameSpeedSource* gameSpeedSource = nullptr;
    // Told of every tile a disaster begins on; it plays the strike's sound when there is one.
    IDisasterAlerts* alerts = nullptr;
    // Where the strike's sound plays without alerts.
    SoundManager* soundManager = nullptr;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void SetDisasterTimes(float maxTime, float initialMaxTime) override;

    void SetInitialCounts();
    static int32_t GetDisasterCount(int32_t riskCount);
    void FillStartEventTiles(Disaster disaster);
    void InitiateFire();
    void InitiateFlood();
    void InitiatePlague();
    void UpdateRisks();
    // A disaster began on the tile: an outbreak while the engine strikes, else a spread.
    void TileStruck(Disaster kind, const SingleTile& tile);

    // The weighted list the next kind is drawn from: (risk / 10) + 1 entries per enabled kind, flood
    // first, then fire, then plague.
    std::vector<Disaster> PossibleDisasters() const;
    // Reruns UpdateRisks every kRiskPeriod for as long as the component lives.
    engine::Routine RiskLoop();

  private:
    // The tile component of each cell as last seen, with the object and its id it was read from, so
    // the twice-a-second scan skips the component lookup for cells that did not change.
    struct CellCache {
        const engine::Object* object = nullptr;
        uint64_t objectId = 0;
        const SingleTile* tile = nullptr;
    };
    const SingleTile* CachedTile(size_t index, const engine::Object* object);

    DisasterManipulator* ManipulatorOf(Disaster disaster) const;
    void PlaySound(const engine::AudioClipPtr& clip);

    bool striking_ = false;

    std::vector<CellCache> cellCache_;
};

}  // namespace kemet
