/*
 * Turns layout entries into live objects. Each Make method creates and places an object through
 * Create, adds the component of its kind and copies the entry's size, sprites and text look into
 * it; the Dress overloads hold the copying that several kinds share. Names become sprites and
 * words through the library and lookup given to the constructor, and either may be absent. The
 * parent must not be null, since the engine is reached through it.
 */
#include "engine/ui/LayoutKit.h"

#include "engine/core/Object.h"
#include "engine/ui/RowLayout.h"

namespace engine {

namespace {

Object* Create(Object* parent, const LayoutEntry& entry, std::string_view name) {
    Object* o = parent->engine().CreateObject(std::string(name.empty() ? entry.name : name), parent);
    LayoutKit::Place(o, entry);
    return o;
}

}  // namespace

SpritePtr LayoutKit::Sprite(const std::string& name) const {
    // Null for an empty name or without a library; an image with a null sprite is drawn as a flat
    // rectangle in its colour.
    return sprites_ && !name.empty() ? sprites_->Get(name) : nullptr;
}

std::string LayoutKit::TextOf(const TextLook& look) const {
    // A key wins over a literal. Without a lookup the key itself is shown, so the text is still
    // recognisable on screen.
    if (!look.key.empty()) return text_ ? text_(look.key) : look.key;
    return look.literal;
}

void LayoutKit::Place(Object* o, const LayoutEntry& entry) {
    o->transform.localPosition = {entry.at.x, entry.at.y, 0};
    // An entry without a scale leaves the object's present scale alone instead of resetting it to
    // 1.
    if (entry.scale) o->transform.localScale = {*entry.scale, *entry.scale, 1};
}

void LayoutKit::Dress(TextStyle& style, const TextLook& look) {
    style.size = look.size;
    style.color = look.color;
    style.face = look.face;
    style.bold = look.bold;
}

void LayoutKit::Dress(Label& label, const TextLook& look) {
    Dress(label.style, look);
    label.align = look.align;
    label.verticalAlign = look.verticalAlign;
    label.lineSpacing = look.lineSpacing;
    label.wrap = look.wrap == TextLook::Wrap::Width;
    label.measureScale = look.measureScale;
    // Shrinking is only ever switched on here: dressing a label again with a look whose shrinkTo
    // is 0 leaves an earlier autoSize and minSize in force.
    if (look.shrinkTo > 0) {
        label.autoSize = true;
        label.minSize = look.shrinkTo;
    }
}

void LayoutKit::Dress(Image& image, const LayoutEntry& entry) const {
    image.size = entry.Size();
    image.color = entry.color;
    image.sprite = Sprite(entry.sprite);
    // Without a border the image keeps its own default borderScale.
    if (entry.border) image.borderScale = *entry.border;
    image.preserveAspect = entry.preserveAspect;
    if (entry.blocksTaps) image.raycastTarget = true;
}

Object* LayoutKit::MakeObject(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    return Create(parent, entry, name);
}

Object* LayoutKit::MakeGroup(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    Object* o = Create(parent, entry, name);
    // A group without a size stays a bare object that only places its children; a Row still gets
    // its RowLayout below.
    if (entry.size) o->AddComponent<Widget>()->size = *entry.size;
    if (entry.kind == LayoutKind::Row) {
        auto* row = o->AddComponent<RowLayout>();
        row->spacing = entry.spacing;
        row->alignRight = entry.alignRight;
    }
    return o;
}

Image* LayoutKit::MakeImage(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    Object* o = Create(parent, entry, name);
    auto* image = o->AddComponent<Image>();
    Dress(*image, entry);
    return image;
}

Button* LayoutKit::AddButton(Image* image, const LayoutEntry& entry) {
    auto* button = image->gameObject->AddComponent<Button>();
    // An image entry without a tap area has no hit area of its own, so the picture's full size is
    // used.
    button->size = entry.HitArea().value_or(entry.Size());
    button->targetGraphic = image;
    return button;
}

// No targetGraphic is set, as a group has no picture to tint.
Button* LayoutKit::AddButton(Object* group, const LayoutEntry& entry) {
    auto* button = group->AddComponent<Button>();
    button->size = entry.HitArea().value_or(entry.Size());
    return button;
}

Label* LayoutKit::MakeLabel(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    Object* o = Create(parent, entry, name);
    auto* label = o->AddComponent<Label>();
    label->size = entry.Size();
    label->text = TextOf(entry.text);
    Dress(*label, entry.text);
    return label;
}

Button* LayoutKit::MakeButton(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    Object* o = Create(parent, entry, name);
    auto* image = o->AddComponent<Image>();
    Dress(*image, entry);
    auto* button = o->AddComponent<Button>();
    // The button may be larger than its picture: with size 30 x 30 and tap 44 x 44 the image stays
    // at 30 and presses are taken on 44.
    button->size = entry.tap.value_or(entry.Size());
    button->targetGraphic = image;
    // Made directly, not through Create, because the caption has no entry of its own; its look and
    // words come from the button's entry.
    Object* caption = o->engine().CreateObject("Text", o);
    // Y runs down, so -2 lifts the caption. On a button 60 high the label is 52 high, which leaves
    // 2 units above it and 6 below.
    caption->transform.localPosition = {0, -2, 0};
    auto* label = caption->AddComponent<Label>();
    label->size = {entry.Size().x - 16, entry.Size().y - 8};
    label->text = TextOf(entry.text);
    Dress(*label, entry.text);
    return button;
}

Slider* LayoutKit::MakeSlider(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    auto* slider = Create(parent, entry, name)->AddComponent<Slider>();
    slider->size = entry.Size();
    // The track height, handle size and three sprite names must all be in the entry. A missing
    // number is logged and becomes 0, a missing name is logged and gives a null sprite.
    slider->trackHeight = entry.Number("trackHeight");
    slider->handleSize = entry.Pair("handle");
    slider->trackSprite = Sprite(entry.SpriteOf("track"));
    slider->fillSprite = Sprite(entry.SpriteOf("fill"));
    slider->handleSprite = Sprite(entry.SpriteOf("handle"));
    return slider;
}

TextInput* LayoutKit::MakeTextInput(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    auto* input = Create(parent, entry, name)->AddComponent<TextInput>();
    input->size = entry.Size();
    input->sprite = Sprite(entry.sprite);
    // The entry's static text becomes the placeholder, not the field's content. Of the look only
    // size and colour are taken; face and weight stay at the widget's defaults.
    input->placeholder = TextOf(entry.text);
    input->textStyle.size = entry.text.size;
    input->textStyle.color = entry.text.color;
    return input;
}

Dropdown* LayoutKit::MakeDropdown(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    auto* dropdown = Create(parent, entry, name)->AddComponent<Dropdown>();
    dropdown->size = entry.Size();
    dropdown->sprite = Sprite(entry.sprite);
    dropdown->listSprite = Sprite(entry.SpriteOf("list"));
    dropdown->arrowSprite = Sprite(entry.SpriteOf("arrow"));
    // Only size and colour of the look are used; the entry's key and literal are not read, and the
    // options are left to the caller.
    dropdown->textStyle.size = entry.text.size;
    dropdown->textStyle.color = entry.text.color;
    return dropdown;
}

ScrollView* LayoutKit::MakeScrollView(Object* parent, const LayoutEntry& entry, std::string_view name) const {
    auto* scroll = Create(parent, entry, name)->AddComponent<ScrollView>();
    scroll->size = entry.Size();
    scroll->padding = entry.Number("padding");
    return scroll;
}

VerticalScrollView* LayoutKit::MakeVerticalScroll(Object* parent, const LayoutEntry& entry,
                                                  std::string_view name) const {
    auto* scroll = Create(parent, entry, name)->AddComponent<VerticalScrollView>();
    scroll->size = entry.Size();
    // Spacing is a field of every entry with a default of 8, so leaving it out logs nothing,
    // whereas padding is looked up by key and a miss is logged and gives 0.
    scroll->spacing = entry.spacing;
    scroll->padding = entry.Number("padding");
    return scroll;
}

}  // namespace engine
