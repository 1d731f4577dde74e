#pragma once
// The weekly challenge's level quest. The challenge template has no goal of its own: the week's record
// sets one, so the quest finds it among the running goals each time it is shown.
#include "model/ChallengeGoal.h"
#include "quests/MainQuest.h"

namespace kemet {

class ChallengeQuest final : public MainQuest {
  public:
    ChallengeGoal challengeGoal = ChallengeGoal::population;

    // The first positive running goal (population, food, wood, stone, gold, faith) becomes
    // challengeGoal and its objective text; with none, both stay as they were.
    std::string GetGoal(const engine::Localization* text, const QuestSources& sources) override;
    // The counter of challengeGoal "/" its running goal; empty for a kind outside the enumeration.
    std::string UpdateGoal(const QuestSources& sources) const override;
};

}  // namespace kemet
