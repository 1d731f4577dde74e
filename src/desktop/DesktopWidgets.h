#pragma once
// The few widgets the desktop stand-ins draw for themselves (they sit below the scenes and their kit):
// a root canvas over the running scene, images, labels and captioned buttons.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kemet::desktop {

// A new root the size of the canvas, made last so it draws over the scene and takes taps first.
engine::Object* MakeRootCanvas(engine::Engine& e, const std::string& name);
engine::Image* MakeImage(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, engine::SpritePtr sprite = nullptr);
engine::Label* MakeLabel(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         const std::string& text, float fontSize, engine::Color color,
                         engine::FontFace face = engine::FontFace::Ui);
engine::Button* MakeButton(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& caption, engine::SpritePtr background,
                           float fontSize);
// The text of a localization key in the current language (the key itself without a table).
std::string Text(engine::Engine& e, const std::string& key);

}  // namespace kemet::desktop
