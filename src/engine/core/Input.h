#pragma once
// The engine's own input events, in logical canvas units. Backends translate mouse, touch and keys
// into these; widgets never see a platform type.
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Back, Enter, Backspace, Left, Right };

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, Text };
    Type type = Type::PointerDown;
    Vec2 position{};  // pointer events
    float wheel = 0;  // Wheel: positive scrolls content left/up
    Key key = Key::Back;
    std::string text;  // Text: UTF-8 typed by the player

    static InputEvent Pointer(Type t, float x, float y) {
        InputEvent e;
        e.type = t;
        e.position = {x, y};
        return e;
    }
    static InputEvent Down(float x, float y) { return Pointer(Type::PointerDown, x, y); }
    static InputEvent Move(float x, float y) { return Pointer(Type::PointerMove, x, y); }
    static InputEvent Up(float x, float y) { return Pointer(Type::PointerUp, x, y); }
    static InputEvent KeyPress(Key k) {
        InputEvent e;
        e.type = Type::KeyDown;
        e.key = k;
        return e;
    }
    static InputEvent TextTyped(std::string s) {
        InputEvent e;
        e.type = Type::Text;
        e.text = std::move(s);
        return e;
    }
};

// Receives the frame's input at the start of the frame (the widget event system).
class IInputHandler {
  public:
    virtual ~IInputHandler() = default;
    virtual void HandleInput(const InputEvent& event) = 0;
};

}  // namespace engine
