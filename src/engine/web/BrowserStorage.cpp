/*
 * Passes the storage calls on to the page's JavaScript; both flushes use one entry point and
 * differ only in the flag that says the page is being left.
 */
#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

// The JavaScript half is Module.kemetStorage in kemet-pre.js.
EM_JS(int, kemet_storage_persistent, (), { return Module.kemetStorage.persistent ? 1 : 0; });
EM_JS(void, kemet_storage_flush, (int leaving), { Module.kemetStorage.flush(leaving != 0); });

namespace engine {

bool BrowserStorage::Persistent() {
    return kemet_storage_persistent() != 0;
}

void BrowserStorage::Flush() {
    kemet_storage_flush(0);
}

void BrowserStorage::FlushLeaving() {
    kemet_storage_flush(1);
}

}  // namespace engine
