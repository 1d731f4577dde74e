#pragma once
// The player's six resource counts for the level in play and the progress counters that quests and
// the tutorial read. Plain fields: producers, actions and costs change them directly.
#include <cstdint>

#include "engine/Component.h"

namespace kemet {

class LevelTemplate;

class StatsManager : public engine::Component {
  public:
    static StatsManager* current;

    int32_t population = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t gold = 0;
    int32_t faith = 0;
    int32_t villas = 0;
    int32_t explored = 0;
    int32_t choppedTrees = 0;
    int32_t slums = 0;
    int32_t wheats = 0;
    int32_t sawmills = 0;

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
