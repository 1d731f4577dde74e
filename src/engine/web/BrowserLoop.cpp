#include "engine/web/BrowserLoop.h"

#include <emscripten.h>

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/web/BrowserStorage.h"

EM_JS(void, kemet_loop_start, (), { Module.kemetLoop.start(); });

namespace engine {

namespace {

BrowserLoopHooks loopHooks;
bool wake = true;
bool ended = false;

// Seconds until the loop wants its next call (at or below 0: at once); kEnded once the game has ended.
constexpr double kEnded = -1e9;

double Call() {
    if (ended) return kEnded;
    const bool due = wake || loopHooks.now() >= loopHooks.wakeAt() || loopHooks.inputPending();
    if (due) {
        wake = false;
        if (!loopHooks.turn()) {
            ended = true;
            BrowserStorage::Flush();
            return kEnded;
        }
        if (loopHooks.afterTurn) loopHooks.afterTurn();
        BrowserStorage::Flush();
    }
    return loopHooks.wakeAt() - loopHooks.now();
}

}  // namespace

void RunInBrowser(BrowserLoopHooks hooks) {
    loopHooks = std::move(hooks);
    kemet_loop_start();
    // The C++ stack unwinds here and the game lives on in the page's calls.
    emscripten_exit_with_live_runtime();
    __builtin_unreachable();
}

void WakeBrowserLoop() {
    wake = true;
}

}  // namespace engine

// Called by the page (kemet-pre.js): one call of the loop.
extern "C" EMSCRIPTEN_KEEPALIVE double kemet_loop_call() {
    try {
        return engine::Call();
    } catch (const std::exception& e) {
        // Nothing above catches it: the page would stop dead with no word of why.
        engine::Log::Error(std::string("The game stopped: ") + e.what());
        engine::BrowserStorage::Flush();
        throw;
    }
}
