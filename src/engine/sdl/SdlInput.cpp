/*
 * Turns SDL events into canvas-space InputEvents, and window or application events into a Signal
 * for the caller. Mouse and touch share one pointer: whichever presses first inside the canvas
 * takes source_, and the other is ignored until it lets go, so a Down is followed by Moves and an
 * Up from the same device. hover_ remembers where the mouse was last seen, for wheel events.
 * Scripted events are first built into real SDL events by ToSdlEvent and then take the same path
 * as live input.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {

// Touch positions are fractions of the window.
Vec2 FingerToCanvas(const SDL_TouchFingerEvent& f, const CanvasViewport& viewport) {
    // A touch at 0.5 in a window 1280 wide is at 640 before the viewport maps it to the canvas.
    return viewport.WindowToCanvas(f.x * viewport.windowW, f.y * viewport.windowH);
}

// *key counts only when this returns true: an unknown key leaves it unset, and a refused repeat
// has already written it.
bool KeyFor(const SDL_KeyboardEvent& k, Key* key) {
    switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            *key = Key::Back;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            *key = Key::Enter;
            break;
        case SDLK_BACKSPACE:
            *key = Key::Backspace;
            break;
        case SDLK_LEFT:
            *key = Key::Left;
            break;
        case SDLK_RIGHT:
            *key = Key::Right;
            break;
        default:
            return false;
    }
    // Held keys repeat only where repeating means something (editing text).
    if (k.repeat && (*key == Key::Back || *key == Key::Enter)) return false;
    return true;
}

}  // namespace

namespace {

using Kind = ScriptedEvent::Kind;

// A synthesized event carries SDL_TOUCH_MOUSEID, the mark by which SdlInput::Mouse skips it. SDL's
// mouse positions are whole pixels, so 10.6 becomes 11.
void MouseEvent(const ScriptedEvent& s, SDL_Event& e) {
    if (s.kind == Kind::MouseMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.which = s.synthesized ? SDL_TOUCH_MOUSEID : 0;
        e.motion.x = static_cast<Sint32>(std::lround(s.x));
        e.motion.y = static_cast<Sint32>(std::lround(s.y));
        return;
    }
    e.type = s.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = s.synthesized ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = static_cast<Uint8>(s.button);
    e.button.state = s.kind == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(s.x));
    e.button.y = static_cast<Sint32>(std::lround(s.y));
}

// The precise fields keep fractions that the whole-number ones lose (0.5 becomes 0);
// SdlInput::Wheel reads the precise ones.
void WheelEvent(const ScriptedEvent& s, SDL_Event& e) {
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = s.synthesized ? SDL_TOUCH_MOUSEID : 0;
    e.wheel.direction = s.flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.preciseX = s.wheelX;
    e.wheel.preciseY = s.wheelY;
    e.wheel.x = static_cast<Sint32>(s.wheelX);
    e.wheel.y = static_cast<Sint32>(s.wheelY);
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // Older SDL has no position in a wheel event; there the scripted position goes unused and the
    // wheel acts at the last mouse position.
    e.wheel.mouseX = static_cast<Sint32>(std::lround(s.x));
    e.wheel.mouseY = static_cast<Sint32>(std::lround(s.y));
#endif
}

// x and y are fractions of the window here, not pixels as in the mouse events, and are passed on
// unrounded.
void FingerEvent(const ScriptedEvent& s, SDL_Event& e) {
    e.type = s.kind == Kind::FingerDown ? SDL_FINGERDOWN
             : s.kind == Kind::FingerUp ? SDL_FINGERUP
                                        : SDL_FINGERMOTION;
    // An id other than SDL_MOUSE_TOUCHID makes this a real touch to SdlInput::Finger; a
    // synthesized press is skipped there.
    e.tfinger.touchId = s.synthesized ? SDL_MOUSE_TOUCHID : 1;
    e.tfinger.fingerId = s.finger;
    e.tfinger.x = s.x;
    e.tfinger.y = s.y;
    e.tfinger.pressure = s.kind == Kind::FingerUp ? 0.0f : 1.0f;
}

// The name is one SDL knows, such as "Left" or "Return". A key that KeyFor does not handle still
// converts here, but later yields no InputEvent.
bool KeyEvent(const ScriptedEvent& s, SDL_Event& e, std::string* error) {
    SDL_Keycode code = SDL_GetKeyFromName(s.key.c_str());
    if (code == SDLK_UNKNOWN) {
        if (error) *error = "Unknown key name \"" + s.key + "\"";
        return false;
    }
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = s.repeat ? 1 : 0;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return true;
}

bool TextEvent(const ScriptedEvent& s, SDL_Event& e, std::string* error) {
    // The limit is in bytes, not characters, and one byte is kept for the terminator: 31 fit in
    // SDL2's 32-byte field. Longer text is refused because SDL_strlcpy would cut it, perhaps in
    // the middle of a UTF-8 character.
    if (s.text.empty() || s.text.size() >= sizeof(e.text.text)) {
        if (error) *error = "A text event holds 1 to " + std::to_string(sizeof(e.text.text) - 1) + " bytes";
        return false;
    }
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, s.text.c_str(), sizeof(e.text.text));
    return true;
}

// For a resize, x and y hold the new window size, not a position.
void WindowEvent(const ScriptedEvent& s, SDL_Event& e) {
    e.type = SDL_WINDOWEVENT;
    if (s.kind == Kind::Exposed) {
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        return;
    }
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = static_cast<Sint32>(s.x);
    e.window.data2 = static_cast<Sint32>(s.y);
}

}  // namespace

// The event is built in a local, so *out is untouched when this returns false. That happens just
// for an unknown key name or text of the wrong length.
bool ToSdlEvent(const ScriptedEvent& s, SDL_Event* out, std::string* error) {
    SDL_Event e;
    // The helpers fill in only the fields they need; clearing the union first keeps the others
    // from holding garbage.
    SDL_zero(e);
    e.common.timestamp = SDL_GetTicks();
    switch (s.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
            MouseEvent(s, e);
            break;
        case Kind::Wheel:
            WheelEvent(s, e);
            break;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            FingerEvent(s, e);
            break;
        case Kind::KeyDown:
            if (!KeyEvent(s, e, error)) return false;
            break;
        case Kind::Text:
            if (!TextEvent(s, e, error)) return false;
            break;
        case Kind::Quit:
            e.type = SDL_QUIT;
            break;
        case Kind::Resized:
        case Kind::Exposed:
            WindowEvent(s, e);
            break;
    }
    *out = e;
    return true;
}

// False means the SDL event could not be built, and then neither out nor *signal changes. True
// does not promise an InputEvent: the event may be one that the conversion ignores.
bool SdlInput::Convert(const ScriptedEvent& scripted, const CanvasViewport& viewport,
                       std::vector<InputEvent>& out, Signal* signal, std::string* error) {
    SDL_Event e;
    if (!ToSdlEvent(scripted, &e, error)) return false;
    Signal s = Convert(e, viewport, out);
    if (signal) *signal = s;
    return true;
}

// Drops the held pointer without sending an Up, so a caller that has seen the Down must end that
// gesture itself. Later moves and the release of that pointer are ignored until a new press.
void SdlInput::Reset() {
    source_ = Source::None;
}

// The one place where a pointer is taken. A press outside the canvas, or while another is held,
// leaves source_ alone, so a drag that starts outside yields no Move or Up even after it enters
// the canvas.
void SdlInput::Press(Source source, Vec2 canvas, const CanvasViewport& viewport,
                     std::vector<InputEvent>& out) {
    if (source_ != Source::None || !viewport.InCanvas(canvas)) return;
    source_ = source;
    last_ = canvas;
    out.push_back(InputEvent::Down(canvas.x, canvas.y));
}

void SdlInput::Mouse(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        // Kept up to date with no button held too, because a wheel event may need it.
        hover_ = viewport.WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (source_ == Source::Mouse) {
            last_ = hover_;
            out.push_back(InputEvent::Move(last_.x, last_.y));
        }
        return;
    }
    // Other buttons are dropped before they can press or release, so a right click during a left
    // drag does not end it.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    hover_ = viewport.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        Press(Source::Mouse, hover_, viewport, out);
    } else if (source_ == Source::Mouse) {
        // A release is reported wherever it happens, outside the canvas too; otherwise the Down
        // would be left without its Up.
        source_ = Source::None;
        last_ = hover_;
        out.push_back(InputEvent::Up(last_.x, last_.y));
    }
}

// Vertical movement wins when both axes moved; the horizontal one is used when preciseY is 0. An
// event without movement sends nothing.
void SdlInput::Wheel(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out) {
    const SDL_MouseWheelEvent& w = e.wheel;
    if (w.which == SDL_TOUCH_MOUSEID) return;
    // Rolling away from the player (or tilting right) is positive: content moves left/up.
    float amount = w.preciseY != 0 ? w.preciseY : w.preciseX;
    // A flipped device reports its values reversed, so 1 becomes -1 to give the same meaning as a
    // normal wheel.
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
    if (amount == 0) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    hover_ = viewport.WindowToCanvas(static_cast<float>(w.mouseX), static_cast<float>(w.mouseY));
#else
    (void)viewport;
#endif
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = hover_;
    wheel.wheel = amount;
    out.push_back(wheel);
}

void SdlInput::Finger(const SDL_Event& e, const CanvasViewport& viewport, std::vector<InputEvent>& out) {
    if (e.type == SDL_FINGERDOWN) {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return;
        // Set before Press, which may refuse; the id then has no effect, since it is compared only
        // while source_ is Finger.
        fingerId_ = e.tfinger.fingerId;
        Press(Source::Finger, FingerToCanvas(e.tfinger, viewport), viewport, out);
        return;
    }
    // Other fingers on the screen are ignored, so lifting a second one does not end the first
    // one's drag.
    if (source_ != Source::Finger || e.tfinger.fingerId != fingerId_) return;
    last_ = FingerToCanvas(e.tfinger, viewport);
    if (e.type == SDL_FINGERUP) {
        source_ = Source::None;
        out.push_back(InputEvent::Up(last_.x, last_.y));
    } else {
        out.push_back(InputEvent::Move(last_.x, last_.y));
    }
}

// Appends to out and does not clear it, so one list can gather a whole frame's events. Events that
// return a Signal other than None add nothing to it.
SdlInput::Signal SdlInput::Convert(const SDL_Event& e, const CanvasViewport& viewport,
                                   std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Signal::Quit;

        case SDL_APP_WILLENTERBACKGROUND:
            return Signal::Background;

        case SDL_WINDOWEVENT:
            // SDL can send both kinds for a single resize, so the caller may get Resized twice and
            // should read the size from the window.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                return Signal::Resized;
            // The window's pixels were lost or hidden: the next frame is drawn whether it changed or not.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                return Signal::Exposed;
            return Signal::None;

        // The first means the contents of render targets are lost, the second that textures are
        // lost as well; both are reported alike.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return Signal::RenderReset;

        // Mouse events SDL makes up from touches are skipped: the finger events carry them already.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            Mouse(e, viewport, out);
            return Signal::None;

        case SDL_MOUSEWHEEL:
            Wheel(e, viewport, out);
            return Signal::None;

        // Touches that SDL makes up from the mouse are skipped for the same reason.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(e, viewport, out);
            return Signal::None;

        case SDL_KEYDOWN: {
            Key key;
            // key has no value until KeyFor returns true, so it is read only then.
            if (KeyFor(e.key, &key)) out.push_back(InputEvent::KeyPress(key));
            return Signal::None;
        }

        case SDL_TEXTINPUT:
            // Empty text sends no event.
            if (e.text.text[0] != '\0') out.push_back(InputEvent::TextTyped(e.text.text));
            return Signal::None;

        default:
            return Signal::None;
    }
}

}  // namespace engine
