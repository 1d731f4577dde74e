#pragma once
// A disaster gauge with the widgets its risk display and its flicker write to.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/DisasterManipulator.h"

namespace kemet::test {

// A gauge with the widgets DisplayRisk and the flicker write to.
inline DisasterManipulator* MakeGauge(engine::Engine& e, const std::string& name) {
    engine::Object* o = e.CreateObject(name);
    auto* gauge = o->AddComponent<DisasterManipulator>();
    gauge->percentage = e.CreateObject("Percentage", o)->AddComponent<engine::Label>();
    gauge->smallFillIndicator = e.CreateObject("SmallFill", o)->AddComponent<engine::Image>();
    gauge->bigFillIndicator = e.CreateObject("BigFill", o)->AddComponent<engine::Image>();
    gauge->indicatorButton = e.CreateObject("Button", o)->AddComponent<engine::Image>();
    gauge->bigIndicator = e.CreateObject("BigIndicator", o);
    auto sprite = [](const char* n) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = n;
        return engine::SpritePtr(s);
    };
    gauge->smallGreen = sprite("smallGreen");
    gauge->smallYellow = sprite("smallYellow");
    gauge->smallRed = sprite("smallRed");
    gauge->bigGreen = sprite("bigGreen");
    gauge->bigYellow = sprite("bigYellow");
    gauge->bigRed = sprite("bigRed");
    return gauge;
}

}  // namespace kemet::test
