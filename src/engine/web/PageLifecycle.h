#pragma once
// What the page tells the game and asks of it, outside the frame loop.
//
// - Hidden: the tab went to the background, the page is being left or closed (visibilitychange,
//   pagehide). A hidden page gets no more display frames and may be ended without another word, so
//   the game saves as it does when a phone app goes to the background, and the data folder is written
//   to IndexedDB at once.
// - kemet.state(): the game's state as the headless driver's "state" command gives it, for tests.
#include <functional>
#include <string>

namespace engine {

class PageLifecycle {
  public:
    static void OnHidden(std::function<void()> save);
    static void OnStateAsked(std::function<std::string()> state);
};

}  // namespace engine
