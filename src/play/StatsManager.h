#pragma once
// The player's six resource counts for the level in play and the progress counters that quests and
// the tutorial read. Plain fields: producers, actions and costs change them directly.
#include <cstdint>

#include "engine/core/Component.h"
#include "model/ResourceCounts.h"

namespace kemet {

class LevelTemplate;

// The counts themselves (population ... sawmills) are ResourceCounts, the shape the tiles see.
class StatsManager : public engine::Component, public ResourceCounts {
  public:
    static StatsManager* current;

    static constexpr int32_t kDebugAmount = 1000;

    void Awake() override;
    void OnDestroy() override;

    // 1000 of everything in debug, else the level's start counts plus the chosen bonuses.
    void SetResources(const LevelTemplate& level);
    void SetResourcesForScenario(const LevelTemplate& level);
    // The counts of SceneTransferObject::current->savedGame; nothing changes without one.
    void SetResourcesFromLoad();
};

}  // namespace kemet
