#pragma once
// The wonders quest: wonders built against the level's wonder sites, both kept by the game controller.
#include "quests/MainQuest.h"

namespace kemet {

class PyramidQuest final : public MainQuest {
  public:
    std::string UpdateGoal(const QuestSources& sources) const override;
};

}  // namespace kemet
