#pragma once
// Small builders the scene code uses to lay out widgets. Layout numbers belong in the scene builders;
// these only spare them the boilerplate of object + component + fields.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutKit.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet::ui {

constexpr float kCanvasWidth = 540;
constexpr float kCanvasHeight = 960;

// The text of a localization key in the current language (the key itself without a table).
std::string Text(engine::Engine& e, const std::string& key);

// Makes the widgets of layout entries with these sprites, in the engine's current language.
engine::LayoutKit Kit(engine::Engine& e, const engine::SpriteLibrary& sprites);

// An entry given in canvas units, in the units of a parent drawn `scale` times larger: its place, size,
// tap area, border, text size and shrink floor divided by scale, and so its children's.
engine::LayoutEntry Scaled(const engine::LayoutEntry& entry, float scale);

// The root of a scene's widgets: a 540 x 960 rectangle at the canvas centre.
engine::Object* MakeCanvas(engine::Engine& e, const std::string& name = "Canvas");

engine::Image* MakeImage(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, engine::SpritePtr sprite = nullptr);

engine::Label* MakeLabel(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         const std::string& text, float fontSize, engine::Color color,
                         engine::Label::Align align = engine::Label::Align::Center,
                         engine::FontFace face = engine::FontFace::Ui);

// A button with a (sliced) sprite background and a centred caption; the caption's label is the
// button object's child "Text".
engine::Button* MakeButton(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& caption, engine::SpritePtr background,
                           float fontSize = 26);

}  // namespace kemet::ui
