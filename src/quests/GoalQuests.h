#pragma once
// The main-quest kinds of the resource goals: a count against the level's goal of the same resource,
// which the game controller holds (0 after a victory).
#include "play/GameManager.h"
#include "quests/MainQuest.h"

namespace kemet {

template <int32_t ResourceCounts::*Counter, int32_t GameManager::*Goal>
class GoalQuest : public MainQuest {
  public:
    std::string UpdateGoal(const QuestSources& sources) const override {
        return Progress(sources.counts ? sources.counts->*Counter : 0,
                        sources.game ? sources.game->*Goal : 0);
    }
};

class FoodQuest final : public GoalQuest<&ResourceCounts::food, &GameManager::foodGoal> {};
class GoldQuest final : public GoalQuest<&ResourceCounts::gold, &GameManager::goldGoal> {};
class FaithQuest final : public GoalQuest<&ResourceCounts::faith, &GameManager::faithGoal> {};
class VillasQuest final : public GoalQuest<&ResourceCounts::villas, &GameManager::villasGoal> {};

}  // namespace kemet
