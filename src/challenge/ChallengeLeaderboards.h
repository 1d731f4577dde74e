#pragma once
// The challenge panel's boards drawn from the score client's week lists: this week's first places with
// the player's own row under them when lower, and a past week's podium and places.
#include <cstdint>

#include "challenge/ChallengeBoards.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class GetScore;

class ChallengeLeaderboards : public engine::Component, public ChallengeBoards {
  public:
    GetScore* getScore = nullptr;
    engine::Object* thisWeekHolder = nullptr;
    engine::Label* thisWeekStatus = nullptr;
    int thisWeekRows = 9;
    engine::Object* pastHolder = nullptr;
    engine::Label* pastStatus = nullptr;
    int pastRows = 14;

    void Show(const ChallengeWeek& week, int32_t weeksBack) override;
    // A week's list has arrived: drawn again if its board is the one on show.
    void ListArrived(int slot);

  private:
    int shownThisWeek_ = -1;
    int shownPast_ = -1;
};

}  // namespace kemet
