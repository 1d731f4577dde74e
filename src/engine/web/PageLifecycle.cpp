/*
 * Keeps the two callbacks the game registers in globals, where the C functions that the page calls
 * can reach them.
 */
#include "engine/web/PageLifecycle.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/web/BrowserStorage.h"

namespace {

std::function<void()> onHidden;
std::function<std::string(const std::string&)> onAsked;
std::string lastReply;

}  // namespace

// Called by the page (kemet-pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void kemet_page_hidden() {
    engine::Log::Info("Page hidden: saving");
    if (onHidden) onHidden();
    // Comes after the save callback, so that what the callback has just written is part of the
    // flush.
    engine::BrowserStorage::FlushLeaving();
}

// The reply stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kemet_ask(const char* request) {
    // Kept in a global because the returned pointer must outlive this call. A null request, or one
    // made before OnAsked, gets the "not started" reply.
    lastReply =
        onAsked && request ? onAsked(request) : std::string("{\"ok\":false,\"error\":\"not started\"}");
    return lastReply.c_str();
}

}  // extern "C"

namespace engine {

void PageLifecycle::OnHidden(std::function<void()> save) {
    onHidden = std::move(save);
}

void PageLifecycle::OnAsked(std::function<std::string(const std::string&)> answer) {
    onAsked = std::move(answer);
}

}  // namespace engine
