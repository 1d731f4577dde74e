#pragma once
// The challenge panel's two leaderboards, drawn by the score client: this week's board and the board of
// a past week. The challenge screen only says which week to show; the rows, the podium and the
// player's own row are the score client's.
#include <cstdint>

namespace kemet {

// An ISO week: its number (1..53) and the ISO year it belongs to.
struct ChallengeWeek {
    int32_t isoWeek = 0;
    int32_t weekYear = 0;
    bool operator==(const ChallengeWeek&) const = default;
};

class ChallengeBoards {
  public:
    virtual ~ChallengeBoards() = default;
    // weeksBack 0: this week's board; 1..4: the past-weeks board for that many weeks back.
    virtual void Show(const ChallengeWeek& week, int32_t weeksBack) = 0;
};

}  // namespace kemet
