#include "engine/web/BrowserLoop.h"

#include <emscripten.h>

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "engine/web/BrowserStorage.h"

namespace engine {

namespace {

BrowserLoopHooks loopHooks;
bool wake = true;

void Wake() {
    if (!wake && loopHooks.now() < loopHooks.wakeAt() && !loopHooks.inputPending()) return;
    wake = false;
    if (!loopHooks.turn()) {
        BrowserStorage::Flush();
        emscripten_cancel_main_loop();
        return;
    }
    if (loopHooks.afterTurn) loopHooks.afterTurn();
    BrowserStorage::Flush();
}

void OneDisplayFrame() {
    try {
        Wake();
    } catch (const std::exception& e) {
        // Nothing above catches it: the page would stop dead with no word of why.
        Log::Error(std::string("The game stopped: ") + e.what());
        BrowserStorage::Flush();
        emscripten_cancel_main_loop();
        throw;
    }
}

}  // namespace

void RunInBrowser(BrowserLoopHooks hooks) {
    loopHooks = std::move(hooks);
    // 0 frames a second: the browser's own display rate. The C++ stack unwinds here and the game lives
    // on in the callbacks.
    emscripten_set_main_loop(OneDisplayFrame, 0, 1);
    __builtin_unreachable();
}

void WakeBrowserLoop() {
    wake = true;
}

}  // namespace engine
