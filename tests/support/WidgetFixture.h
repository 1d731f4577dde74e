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

class WidgetFixture : public ::testing::Test {
  protected:
    static constexpr float kCx = 270, kCy = 480;  // the canvas root sits at the canvas centre

    Engine engine{1};
    EventSystem events{engine};
    RecordingRenderer rec;
    UiRenderer ui;
    Object* canvas = nullptr;

    void SetUp() override {
        engine.SetInputHandler(&events);
        canvas = engine.CreateObject("Canvas");
        canvas->transform.localPosition = {kCx, kCy, 0};
    }

    template <class T>
    T* Make(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = engine.CreateObject(name, parent);
        o->transform.localPosition = {pos.x, pos.y, 0};
        T* w = o->AddComponent<T>();
        w->size = size;
        return w;
    }
    void Draw() {
        rec.Clear();
        ui.Draw(engine, rec, nullptr);
    }
    static Vec2 At(Vec2 p) { return {kCx + p.x, kCy + p.y}; }
    void Send(InputEvent e) {
        engine.PushInput(std::move(e));
        engine.Step(1 / 60.f);
    }
    void Down(Vec2 p) { Send(InputEvent::Down(At(p).x, At(p).y)); }
    void Move(Vec2 p) { Send(InputEvent::Move(At(p).x, At(p).y)); }
    void Up(Vec2 p) { Send(InputEvent::Up(At(p).x, At(p).y)); }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Type(const std::string& s) { Send(InputEvent::TextTyped(s)); }
    void Key_(Key k) { Send(InputEvent::KeyPress(k)); }
};

}  // namespace engine::testsupport
