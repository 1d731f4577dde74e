// SDL events turned into engine input: pointer, wheel, key and text events in canvas terms, and the
// quit and resize signals.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace {

using Kind = ScriptedEvent::Kind;

// Feeds ScriptedEvents to SdlInput::Convert and compares the InputEvents it appends, so the
// translation is checked without opening a window. Convert maps window positions through the
// viewport, adds to the output list, reports quit, resize and expose through the signal, and
// returns false with an error for an event that cannot be made. The converter remembers between
// calls which pointer is down, so the order of events within a case matters and each case in the
// table gets a converter of its own.
TEST(SdlInputTest, ConvertsEventsToCanvasInput) {
    // 1080 x 960 window: the canvas at scale 1 between 270-pixel bars.
    const CanvasViewport viewport = CanvasViewport::Fit({540, 960}, 1080, 960, 1080, 960);
    using T = InputEvent::Type;
    // The wheel sits at the window's centre: 540 less the 270-pixel bar is canvas x 270, and y
    // stays 480.
    auto wheel = [](float y, float x, bool flipped) {
        ScriptedEvent e;
        e.kind = Kind::Wheel;
        e.x = 540;
        e.y = 480;
        e.wheelY = y;
        e.wheelX = x;
        e.flipped = flipped;
        return e;
    };
    // SDL can report one touch as a mouse event too, and the reverse. Converting both would
    // deliver each press twice, so the mark must be enough to drop an event.
    auto fromTouch = [](ScriptedEvent e) {
        e.synthesized = true;
        return e;
    };
    // The defaults let a row name only what matters to it. Key::Back is a filler there, since the
    // key is compared for KeyDown alone.
    struct Expected {
        T type;
        Vec2 position{};
        Key key = Key::Back;
        std::string text = {};
        float wheel = 0;
    };
    // The events of one case are played in order through one converter; an empty list in out means
    // that nothing may come through.
    struct Case {
        const char* what;
        std::vector<ScriptedEvent> in;
        std::vector<Expected> out;
    };
    // At scale 1 canvas x is window x less 270 and y is unchanged: a press at 370 lands on 100,
    // and a drag on to 50 gives -220, not clamped to the edge. Fingers come as fractions of the
    // window, so 0.5 is pixel 540 and canvas x 270, while 0.1 is pixel 108, inside the left bar.
    // In the first case the move to 400 is over the canvas but stays silent, because the press
    // before it was refused.
    const Case cases[] = {
        {"press in the left bar is ignored, and so is what follows it",
         {ScriptedEvent::Mouse(Kind::MouseDown, 100, 500), ScriptedEvent::Mouse(Kind::MouseMove, 400, 500),
          ScriptedEvent::Mouse(Kind::MouseUp, 400, 500)},
         {}},
        {"press in the right bar is ignored", {ScriptedEvent::Mouse(Kind::MouseDown, 900, 500)}, {}},
        {"a drag from the canvas is followed into the bar",
         {ScriptedEvent::Mouse(Kind::MouseDown, 370, 500), ScriptedEvent::Mouse(Kind::MouseMove, 400, 520),
          ScriptedEvent::Mouse(Kind::MouseMove, 50, 520), ScriptedEvent::Mouse(Kind::MouseUp, 50, 520)},
         {{T::PointerDown, {100, 500}},
          {T::PointerMove, {130, 520}},
          {T::PointerMove, {-220, 520}},
          {T::PointerUp, {-220, 520}}}},
        {"hovering without a press says nothing", {ScriptedEvent::Mouse(Kind::MouseMove, 400, 520)}, {}},
        {"right and middle buttons are not pointers",
         {ScriptedEvent::Mouse(Kind::MouseDown, 400, 500, 3),
          ScriptedEvent::Mouse(Kind::MouseDown, 400, 500, 2)},
         {}},
        {"mouse events made up from touches are skipped",
         {fromTouch(ScriptedEvent::Mouse(Kind::MouseDown, 400, 500)),
          fromTouch(ScriptedEvent::Mouse(Kind::MouseUp, 400, 500))},
         {}},
        {"a finger is mapped from window fractions; a second finger is ignored",
         {ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f, 7),
          ScriptedEvent::Finger(Kind::FingerDown, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerMove, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerMove, 0.5f, 0.25f, 7),
          ScriptedEvent::Finger(Kind::FingerUp, 0.4f, 0.4f, 8),
          ScriptedEvent::Finger(Kind::FingerUp, 0.5f, 0.25f, 7)},
         {{T::PointerDown, {270, 480}}, {T::PointerMove, {270, 240}}, {T::PointerUp, {270, 240}}}},
        {"a finger in the bar is ignored",
         {ScriptedEvent::Finger(Kind::FingerDown, 0.1f, 0.5f),
          ScriptedEvent::Finger(Kind::FingerUp, 0.5f, 0.5f)},
         {}},
        {"touches made up from the mouse are skipped",
         {fromTouch(ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f))},
         {}},
        {"while the mouse is down a finger waits",
         {ScriptedEvent::Mouse(Kind::MouseDown, 370, 500),
          ScriptedEvent::Finger(Kind::FingerDown, 0.5f, 0.5f), ScriptedEvent::Mouse(Kind::MouseUp, 370, 500)},
         {{T::PointerDown, {100, 500}}, {T::PointerUp, {100, 500}}}},
        {"keys",
         {ScriptedEvent::KeyDown("Escape"), ScriptedEvent::KeyDown("AC Back"),
          ScriptedEvent::KeyDown("Return"), ScriptedEvent::KeyDown("Keypad Enter"),
          ScriptedEvent::KeyDown("Backspace"), ScriptedEvent::KeyDown("Left"),
          ScriptedEvent::KeyDown("Right"), ScriptedEvent::KeyDown("A"), ScriptedEvent::KeyDown("Up")},
         {{T::KeyDown, {}, Key::Back},
          {T::KeyDown, {}, Key::Back},
          {T::KeyDown, {}, Key::Enter},
          {T::KeyDown, {}, Key::Enter},
          {T::KeyDown, {}, Key::Backspace},
          {T::KeyDown, {}, Key::Left},
          {T::KeyDown, {}, Key::Right}}},
        {"held keys repeat only for editing",
         {ScriptedEvent::KeyDown("Escape", true), ScriptedEvent::KeyDown("Return", true),
          ScriptedEvent::KeyDown("Backspace", true), ScriptedEvent::KeyDown("Left", true)},
         {{T::KeyDown, {}, Key::Backspace}, {T::KeyDown, {}, Key::Left}}},
        {"typed text",
         {ScriptedEvent::Typed("č"), ScriptedEvent::Typed("Ж1")},
         {{T::Text, {}, Key::Back, "č"}, {T::Text, {}, Key::Back, "Ж1"}}},
        {"wheel: away is positive, flipped devices are turned back, sideways counts too",
         {wheel(1, 0, false), wheel(-2.5f, 0, false), wheel(1, 0, true), wheel(0, 1, false),
          wheel(0, 0, false)},
         {{T::Wheel, {270, 480}, Key::Back, "", 1},
          {T::Wheel, {270, 480}, Key::Back, "", -2.5f},
          {T::Wheel, {270, 480}, Key::Back, "", -1},
          {T::Wheel, {270, 480}, Key::Back, "", 1}}},
    };
    for (const Case& c : cases) {
        // A pointer left down by one case would otherwise change how the next one is read.
        SdlInput input;
        std::vector<InputEvent> out;
        for (const ScriptedEvent& e : c.in) {
            // Left unset on purpose of the check below: Convert has to write None itself, also for
            // events it ignores.
            SdlInput::Signal signal;
            std::string error;
            // An ignored event still counts as converted; false is kept for events that cannot be
            // built.
            ASSERT_TRUE(input.Convert(e, viewport, out, &signal, &error)) << c.what << ": " << error;
            EXPECT_EQ(signal, SdlInput::Signal::None) << c.what;
        }
        // Must stop the test on a mismatch, as the loop below indexes both lists together. It also
        // catches events that should vanish: of the nine keys in the "keys" case seven come out, A
        // and Up giving nothing.
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            const Expected& x = c.out[i];
            EXPECT_EQ(out[i].type, x.type) << c.what << " #" << i;
            // Fractions such as 0.4f are not exact in binary, so positions get a small tolerance.
            EXPECT_NEAR(out[i].position.x, x.position.x, 0.01f) << c.what << " #" << i;
            EXPECT_NEAR(out[i].position.y, x.position.y, 0.01f) << c.what << " #" << i;
            if (x.type == T::KeyDown) {
                EXPECT_EQ(out[i].key, x.key) << c.what << " #" << i;
            }
            // Text and wheel are compared for every type, so a pointer or key event must leave
            // them empty and zero.
            EXPECT_EQ(out[i].text, x.text) << c.what << " #" << i;
            EXPECT_FLOAT_EQ(out[i].wheel, x.wheel) << c.what << " #" << i;
        }
        // Holds for refused presses too: a press in a bar or a skipped touch must not leave the
        // converter thinking a pointer is down.
        EXPECT_FALSE(input.pointerDown()) << c.what;
    }
}

// One converter and one output list serve the whole test, so the empty checks cover all calls so
// far: signals add no input, and a refused event leaves nothing half made behind.
TEST(SdlInputTest, SignalsQuitResizeAndExposeAndRefusesWhatItCannotMake) {
    const CanvasViewport viewport;
    SdlInput input;
    std::vector<InputEvent> out;
    struct Case {
        Kind kind;
        SdlInput::Signal signal;
    };
    for (Case c : {Case{Kind::Quit, SdlInput::Signal::Quit}, Case{Kind::Resized, SdlInput::Signal::Resized},
                   Case{Kind::Exposed, SdlInput::Signal::Exposed}}) {
        ScriptedEvent e;
        e.kind = c.kind;
        // Starts as None so that a Convert which writes nothing fails the comparison.
        SdlInput::Signal signal = SdlInput::Signal::None;
        ASSERT_TRUE(input.Convert(e, viewport, out, &signal));
        EXPECT_EQ(signal, c.signal);
    }
    EXPECT_TRUE(out.empty());
    std::string error;
    // The signal may be null when the caller has no use for it. The error has to quote the key
    // name, so a typing mistake in a script can be found.
    EXPECT_FALSE(input.Convert(ScriptedEvent::KeyDown("Not A Key"), viewport, out, nullptr, &error));
    EXPECT_NE(error.find("Not A Key"), std::string::npos);
    // Forty bytes are too long for one typed event and an empty string is no text at all; both are
    // refused whole, not cut short or passed on empty.
    EXPECT_FALSE(input.Convert(ScriptedEvent::Typed(std::string(40, 'x')), viewport, out, nullptr, &error));
    EXPECT_FALSE(input.Convert(ScriptedEvent::Typed(""), viewport, out, nullptr, &error));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine
