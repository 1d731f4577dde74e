#pragma once
// SDL events to the engine's InputEvents, in canvas units. One pointer at a time: the left mouse
// button or the first finger down; presses in the letterbox bars are ignored, but a press that began
// on the canvas is followed (moves, release) wherever the pointer goes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/sdl/SdlRenderer.h"

union SDL_Event;

namespace engine {

// An operating-system event described without SDL types. It is turned into the real SDL_Event and
// goes the same way as one from the OS: input can be scripted (tests, demos) outside the SDL folder.
struct ScriptedEvent {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        Wheel,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        Text,
        Quit,
        Resized,
        Exposed
    };
    Kind kind = Kind::MouseDown;
    // Mouse and wheel: window points. Fingers: fractions 0..1 of the window.
    float x = 0, y = 0;
    int button = 1;  // 1 left, 2 middle, 3 right
    // A mouse event SDL made up from a touch, or a touch made up from the mouse.
    bool synthesized = false;
    int64_t finger = 0;
    float wheelY = 0, wheelX = 0;  // away from the player / to the right are positive
    bool flipped = false;          // the wheel reports inverted ("natural") scrolling
    std::string key;               // KeyDown: SDL's key name ("Escape", "AC Back", "Return", "Left")
    bool repeat = false;
    std::string text;  // Text: at most 31 bytes of UTF-8, as one SDL text event holds

    static ScriptedEvent Mouse(Kind kind, float x, float y, int button = 1) {
        ScriptedEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    static ScriptedEvent Finger(Kind kind, float x, float y, int64_t finger = 0) {
        ScriptedEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.finger = finger;
        return e;
    }
    static ScriptedEvent KeyDown(std::string name, bool repeat = false) {
        ScriptedEvent e;
        e.kind = Kind::KeyDown;
        e.key = std::move(name);
        e.repeat = repeat;
        return e;
    }
    static ScriptedEvent Typed(std::string text) {
        ScriptedEvent e;
        e.kind = Kind::Text;
        e.text = std::move(text);
        return e;
    }
};

// The SDL event a scripted one stands for. False (and *error) for an unknown key name or a text
// too long for one event.
bool ToSdlEvent(const ScriptedEvent& scripted, SDL_Event* out, std::string* error = nullptr);

class SdlInput {
  public:
    // What the platform itself has to act on.
    enum class Signal { None, Quit, Resized, Exposed, RenderReset, Background };

    // Appends the engine events e stands for to out (often none).
    Signal Convert(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out);
    // The same for a scripted event; false when it cannot be made (see ToSdlEvent).
    bool Convert(const ScriptedEvent& e, const CanvasViewport& viewport, std::vector<InputEvent>& out,
                 Signal* signal = nullptr, std::string* error = nullptr);
    // Forgets a press in progress (after a window was recreated, say).
    void Reset();

    bool pointerDown() const { return source_ != Source::None; }

  private:
    enum class Source { None, Mouse, Finger };

    void Press(Source source, Vec2 canvas, const CanvasViewport& viewport, std::vector<InputEvent>& out);
    // The left mouse button and its drags, the wheel, and the one finger a press follows.
    void Mouse(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out);
    void Wheel(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out);
    void Finger(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out);

    Source source_ = Source::None;
    int64_t fingerId_ = 0;
    Vec2 last_{};   // canvas position of the press in progress
    Vec2 hover_{};  // last mouse position seen, for the wheel
};

}  // namespace engine
