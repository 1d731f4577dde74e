#pragma once
// The tutorial-step kinds: one of the level's progress counters against the quest's own goalCount.
#include "quests/MainQuest.h"

namespace kemet {

template <int32_t ResourceCounts::*Counter>
class CountQuest : public MainQuest {
  public:
    std::string UpdateGoal(const QuestSources& sources) const override {
        return Progress(sources.counts ? sources.counts->*Counter : 0, goalCount);
    }
};

class ChopQuest final : public CountQuest<&ResourceCounts::choppedTrees> {};
class ExploreQuest final : public CountQuest<&ResourceCounts::explored> {};
class SlumQuest final : public CountQuest<&ResourceCounts::slums> {};
class WheatsQuest final : public CountQuest<&ResourceCounts::wheats> {};
class SawmillQuest final : public CountQuest<&ResourceCounts::sawmills> {};

}  // namespace kemet
