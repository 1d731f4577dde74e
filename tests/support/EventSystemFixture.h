#pragma once
// An engine whose input goes through the event system, a canvas centred on the screen, and helpers to
// place widgets on it and to tap, press and drag at points relative to the canvas root.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine::testsupport {

class EventSystemFixture : public ::testing::Test {
  protected:
    static constexpr float kCx = 270, kCy = 480;  // the canvas root sits at the canvas centre

    Engine engine{1};
    EventSystem events{engine};
    Object* canvas = nullptr;

    void SetUp() override {
        engine.SetInputHandler(&events);
        canvas = engine.CreateObject("Canvas");
        canvas->transform.localPosition = {kCx, kCy, 0};
    }

    template <class T = Widget>
    T* Make(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = engine.CreateObject(name, parent);
        o->transform.localPosition = {pos.x, pos.y, 0};
        T* w = o->AddComponent<T>();
        w->size = size;
        return w;
    }
    Button* MakeButton(const std::string& name, Object* parent, Vec2 pos, Vec2 size, int* clicks) {
        Button* b = Make<Button>(name, parent, pos, size);
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Canvas point of a position relative to the canvas root.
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
};

}  // namespace engine::testsupport
