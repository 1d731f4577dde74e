#pragma once
// The frame loop handed to the browser. A page may not keep the browser waiting, so the page calls
// the loop's wakes (kemet-pre.js): on the next display frame when the next wake is due within one,
// else on a timer set to the wake, and at once, on the next display frame, when input arrives. An
// idle game so costs the page a timer a few times a second and no drawing. After each wake what the
// game wrote to its data folder goes to IndexedDB.
#include <functional>

namespace engine {

struct BrowserLoopHooks {
    std::function<double()> now;         // seconds on the loop's clock
    std::function<double()> wakeAt;      // when the loop wants its next wake, on that clock
    std::function<bool()> inputPending;  // input queued since the last wake
    std::function<bool()> turn;          // one wake; false once the game has ended
    std::function<void()> afterTurn;     // after each wake (may be empty)
};

// Never returns: the page runs the game until it is closed.
[[noreturn]] void RunInBrowser(BrowserLoopHooks hooks);
// Input that reached the game outside the platform's queue (the page's keyboard field): the next
// call wakes the loop.
void WakeBrowserLoop();

}  // namespace engine
