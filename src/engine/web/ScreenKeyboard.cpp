/*
 * Carries typing from the page into the engine's input queue and tells the page when to raise or
 * lower its keyboard.
 */
#include "engine/web/ScreenKeyboard.h"

#include <emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/web/BrowserLoop.h"

EM_JS(void, kemet_keyboard_raise, (int on, float x, float y, float w, float h), {
    Module.kemetKeyboard.raise(on != 0, [ x, y, w, h ]);
});

namespace {

// Set for the lifetime of a ScreenKeyboard; while it is null, both exported functions drop what is
// typed.
engine::Engine* typingInto = nullptr;

}  // namespace

// Called by the page's hidden input (kemet-pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void kemet_type_text(const char* utf8) {
    if (!typingInto || !utf8) return;
    typingInto->PushInput(engine::InputEvent::TextTyped(utf8));
    // Queued first, then woken, so that the loop finds the input waiting.
    engine::WakeBrowserLoop();
}

// 1 Backspace, 2 Enter, 3 the back key.
EMSCRIPTEN_KEEPALIVE void kemet_type_key(int key) {
    if (!typingInto) return;
    const engine::Key keys[] = {engine::Key::Backspace, engine::Key::Enter, engine::Key::Back};
    // Guards the index below: key 2 reads keys[1], Enter, while 0 or 4 would read outside the
    // array.
    if (key < 1 || key > 3) return;
    typingInto->PushInput(engine::InputEvent::KeyPress(keys[key - 1]));
    engine::WakeBrowserLoop();
}

}  // extern "C"

namespace engine {

ScreenKeyboard::ScreenKeyboard(Engine& engine) {
    typingInto = &engine;
}

ScreenKeyboard::~ScreenKeyboard() {
    typingInto = nullptr;
}

void ScreenKeyboard::Follow(bool fieldFocused, const float where[4]) {
    // Only a change calls into the page; while the state stays the same, `where` is not even read.
    if (fieldFocused == raised_) return;
    raised_ = fieldFocused;
    kemet_keyboard_raise(fieldFocused ? 1 : 0, where[0], where[1], where[2], where[3]);
}

}  // namespace engine
