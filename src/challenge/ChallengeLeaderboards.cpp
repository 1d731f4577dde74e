/*
 * Turns a number of weeks back into one of the score client's list slots and has that slot drawn
 * into the matching board. Show keeps the drawn slot for each board, and ListArrived compares
 * against it.
 */
#include "challenge/ChallengeLeaderboards.h"

#include "engine/core/Object.h"
#include "scores/GetScore.h"

namespace kemet {

void ChallengeLeaderboards::Show(const ChallengeWeek&, int32_t weeksBack) {
    if (!getScore || weeksBack < 0 || weeksBack >= GetScore::kWeekCount) return;
    // The score client fetched the week lists at menu start: this week and 1..4 weeks back.
    const int slot = GetScore::kThisWeekSlot + weeksBack;
    if (weeksBack == 0) {
        shownThisWeek_ = slot;
        getScore->DrawBoard(slot, thisWeekHolder, thisWeekStatus, thisWeekRows);
    } else {
        shownPast_ = slot;
        getScore->DrawBoard(slot, pastHolder, pastStatus, pastRows);
    }
}

void ChallengeLeaderboards::ListArrived(int slot) {
    if (!getScore) return;
    // The slot is -1 until the first Show, and a board hidden since then is not redrawn here.
    if (slot == shownThisWeek_ && thisWeekHolder && thisWeekHolder->activeInHierarchy())
        getScore->DrawBoard(slot, thisWeekHolder, thisWeekStatus, thisWeekRows);
    if (slot == shownPast_ && pastHolder && pastHolder->activeInHierarchy())
        getScore->DrawBoard(slot, pastHolder, pastStatus, pastRows);
}

}  // namespace kemet
