#include "engine/web/PageLifecycle.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/web/BrowserStorage.h"

namespace {

std::function<void()> onHidden;
std::function<std::string()> onState;
std::string lastState;

}  // namespace

// Called by the page (kemet-pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void kemet_page_hidden() {
    engine::Log::Info("Page hidden: saving");
    if (onHidden) onHidden();
    engine::BrowserStorage::Flush();
}

// The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kemet_state() {
    lastState = onState ? onState() : std::string("null");
    return lastState.c_str();
}

}  // extern "C"

namespace engine {

void PageLifecycle::OnHidden(std::function<void()> save) {
    onHidden = std::move(save);
}

void PageLifecycle::OnStateAsked(std::function<std::string()> state) {
    onState = std::move(state);
}

}  // namespace engine
