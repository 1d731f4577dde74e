#pragma once
// A level quest: describes a level's objective and reports its progress as text ("7/20"). Winning is
// decided by the goal test, never here. The counts and goals it reads are handed in on each call, so
// one quest object (owned by the level catalogue) serves every game scene of its level.
#include <cstdint>
#include <memory>
#include <string>

#include "model/ResourceCounts.h"

namespace engine {
class Localization;
}

namespace kemet {

class GameManager;
struct LevelQuestData;

// What a quest's progress reads: the level's counts and, for the main-quest kinds, its goals.
struct QuestSources {
    const ResourceCounts* counts = nullptr;
    const GameManager* game = nullptr;
};

class MainQuest {
  public:
    std::string goalString;  // localization key of the objective
    int32_t goalCount = 0;   // the target of the kinds that carry their own

    virtual ~MainQuest() = default;

    // Counted value "/" target; a source the kind needs that is missing counts as 0.
    virtual std::string UpdateGoal(const QuestSources& sources) const = 0;
    // The localized objective (the key itself without a sheet). A kind whose objective depends on the
    // level's running goals (the challenge's) picks it from the sources first.
    virtual std::string GetGoal(const engine::Localization* text, const QuestSources& sources);
    std::string GetGoal(const engine::Localization* text) { return GetGoal(text, QuestSources{}); }

  protected:
    static std::string Progress(int32_t value, int32_t target);
};

// The quest a level's content names, or null for a kind that is no level quest.
std::unique_ptr<MainQuest> MakeMainQuest(const LevelQuestData& data);

}  // namespace kemet
