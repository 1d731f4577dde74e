/*
 * Builds ready-wired widgets by making an object, adding its component and filling in the fields,
 * then hands back a raw pointer for the caller to adjust. A button is composed from the other two
 * helpers: an image supplies the object and the background, the button component joins it there,
 * and the caption is a label one level below.
 */
#include "desktop/DesktopWidgets.h"

#include "engine/services/Localization.h"
#include "engine/ui/UiRenderer.h"

namespace kemet::desktop {

engine::Object* MakeRootCanvas(engine::Engine& e, const std::string& name) {
    engine::Object* canvas = e.CreateObject(name);
    // Children are placed from the canvas's middle, with y growing downwards: a child at {0, -92}
    // sits 92 units above the centre.
    canvas->transform.localPosition = {engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0};
    canvas->AddComponent<engine::Widget>()->size = {engine::kCanvasWidth, engine::kCanvasHeight};
    return canvas;
}

engine::Image* MakeImage(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, engine::SpritePtr sprite) {
    // The engine is taken from the parent, so the parent must not be null.
    engine::Object* o = parent->engine().CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* image = o->AddComponent<engine::Image>();
    image->size = size;
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

engine::Label* MakeLabel(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         const std::string& text, float fontSize, engine::Color color,
                         engine::FontFace face) {
    engine::Object* o = parent->engine().CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* label = o->AddComponent<engine::Label>();
    label->size = size;
    label->text = text;
    label->style.size = fontSize;
    label->style.color = color;
    label->style.face = face;
    // Centred both ways, so `pos` is the middle of the text whatever its length in the player's
    // language.
    label->align = engine::Label::Align::Center;
    label->verticalAlign = engine::Label::VerticalAlign::Middle;
    return label;
}

engine::Button* MakeButton(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& caption, engine::SpritePtr background,
                           float fontSize) {
    engine::Image* image = MakeImage(parent, name, pos, size, engine::Color::White(), std::move(background));
    auto* button = image->gameObject->AddComponent<engine::Button>();
    // The button keeps a size of its own, apart from the image's; both get the same value so they
    // cover the same area.
    button->size = size;
    button->targetGraphic = image;
    // An empty caption adds no child at all. Otherwise the label is inset: a 204 by 52 button gets
    // a 188 by 44 text box, raised by 2.
    if (!caption.empty())
        MakeLabel(image->gameObject, "Text", {0, -2}, {size.x - 16, size.y - 8}, caption, fontSize,
                  engine::Color::Hex(0x2a170c));
    return button;
}

std::string Text(engine::Engine& e, const std::string& key) {
    return engine::Localize(e.services.localization, key);
}

}  // namespace kemet::desktop
