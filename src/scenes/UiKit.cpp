/*
 * Creates objects with their widget component, sets place, size and look, and ties layout kits to
 * the engine's localization. A child is created by its parent's engine and placed relative to that
 * parent. A button is put together from the other builders: an image, the button component on the
 * image's object, and a label as its child.
 */
#include "scenes/UiKit.h"

#include "engine/services/Localization.h"

namespace kemet::ui {

using engine::Color;
using engine::Object;
using engine::Vec2;

std::string Text(engine::Engine& e, const std::string& key) {
    return engine::Localize(e.services.localization, key);
}

engine::LayoutKit Kit(engine::Engine& e, const engine::SpriteLibrary& sprites) {
    // The lookup holds the engine by reference and resolves a key when it is called, so the kit
    // must not be used after the engine is gone.
    return engine::LayoutKit(&sprites, [&e](const std::string& key) { return Text(e, key); });
}

engine::LayoutEntry Scaled(const engine::LayoutEntry& entry, float scale) {
    engine::LayoutEntry out = entry;
    // At scale 4 a place of {40, 20} becomes {10, 5}, which the parent draws at 40, 20 again. A
    // scale of zero has no meaning here.
    auto divide = [scale](Vec2 v) { return Vec2{v.x / scale, v.y / scale}; };
    out.at = divide(entry.at);
    if (entry.size) out.size = divide(*entry.size);
    if (entry.tap) out.tap = divide(*entry.tap);
    if (entry.border) out.border = *entry.border / scale;
    out.text.size = entry.text.size / scale;
    out.text.shrinkTo = entry.text.shrinkTo / scale;
    out.text.lineSpacing = entry.text.lineSpacing / scale;
    // Multiplied where the rest is divided, so text size times measureScale stays the same: 24 and
    // 1 at scale 4 become 6 and 4.
    out.text.measureScale = entry.text.measureScale * scale;
    // The children are already copies, so the given entry stays untouched. They take the same
    // scale, not a compounded one.
    for (engine::LayoutEntry& child : out.children)
        child = Scaled(child, scale);
    return out;
}

engine::Object* MakeCanvas(engine::Engine& e, const std::string& name) {
    Object* canvas = e.CreateObject(name);
    canvas->transform.localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    canvas->AddComponent<engine::Widget>()->size = {kCanvasWidth, kCanvasHeight};
    return canvas;
}

engine::Image* MakeImage(Object* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                         engine::SpritePtr sprite) {
    Object* o = parent->engine().CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* img = o->AddComponent<engine::Image>();
    img->size = size;
    img->color = color;
    img->sprite = std::move(sprite);
    return img;
}

engine::Label* MakeLabel(Object* parent, const std::string& name, Vec2 pos, Vec2 size,
                         const std::string& text, float fontSize, Color color, engine::Label::Align align,
                         engine::FontFace face) {
    Object* o = parent->engine().CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* label = o->AddComponent<engine::Label>();
    label->size = size;
    label->text = text;
    label->style.size = fontSize;
    label->style.color = color;
    label->style.face = face;
    label->align = align;
    label->verticalAlign = engine::Label::VerticalAlign::Middle;
    return label;
}

engine::Button* MakeButton(Object* parent, const std::string& name, Vec2 pos, Vec2 size,
                           const std::string& caption, engine::SpritePtr background, float fontSize) {
    engine::Image* img = MakeImage(parent, name, pos, size, Color::White(), std::move(background));
    Object* o = img->gameObject;
    auto* button = o->AddComponent<engine::Button>();
    button->size = size;
    button->targetGraphic = img;
    // The caption is inset by 8 at each side and 4 above and below, then raised by 2: a 260 x 72
    // button leaves it 244 x 64.
    MakeLabel(o, "Text", {0, -2}, {size.x - 16, size.y - 8}, caption, fontSize, Color::Hex(0x2a170c));
    return button;
}

}  // namespace kemet::ui
