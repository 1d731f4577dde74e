#pragma once
// A canvas centred on the screen, drawn through the recording renderer and driven through the
// engine's input, with helpers to place widgets, tap, drag and type, and to check drawn rectangles.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "support/EventSystemFixture.h"
#include "support/RecordingRenderer.h"

namespace engine::testsupport {

inline SpritePtr MakeSprite(std::string name, int w, int h, int border = 0) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->pixels.assign(static_cast<std::size_t>(w) * h, 0xffffffffu);
    s->borderL = s->borderT = s->borderR = s->borderB = border;
    return s;
}

inline void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

// The event system's fixture, drawn through the recording renderer.
class WidgetFixture : public EventSystemFixture {
  protected:
    RecordingRenderer rec;
    UiRenderer ui;

    void Draw() {
        rec.Clear();
        ui.Draw(engine, rec, nullptr);
    }
    void Type(const std::string& s) { Send(InputEvent::TextTyped(s)); }
    void Key_(Key k) { Send(InputEvent::KeyPress(k)); }
};

}  // namespace engine::testsupport
