#pragma once
// What the page tells the game and asks of it, outside the frame loop.
//
// - Hidden: the tab went to the background, the page is being left or closed (visibilitychange,
//   pagehide). A hidden page gets no more display frames and may be ended without another word, so
//   the game saves as it does when a phone app goes to the background, and the data folder is written
//   to IndexedDB at once.
// - kemet.state() and kemet.where(): the headless driver's "state" and "where" replies, for tests
//   that drive the page by touch.
#include <functional>
#include <string>

namespace engine {

class PageLifecycle {
  public:
    static void OnHidden(std::function<void()> save);
    // Answers a driver request (JSON text) with its reply.
    static void OnAsked(std::function<std::string(const std::string&)> answer);
};

}  // namespace engine
