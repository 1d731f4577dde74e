#pragma once
// Makes the widgets of layout entries: each call creates one object under a parent, named after the
// entry unless given a name, with the components its kind needs, placed and dressed as the entry says.
// Children are not made: the builder makes them in its own order and wires each as it goes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/VerticalScrollView.h"

namespace engine {

class LayoutKit {
  public:
    // The text of a localization key in the current language.
    using TextLookup = std::function<std::string(const std::string& key)>;

    LayoutKit(const SpriteLibrary* sprites, TextLookup text) : sprites_(sprites), text_(std::move(text)) {}

    SpritePtr Sprite(const std::string& name) const;
    // The static text of a look: its key's text, its literal words, or empty.
    std::string TextOf(const TextLook& look) const;
    const TextLookup& lookup() const { return text_; }

    // Position and scale of o as the entry gives them.
    static void Place(Object* o, const LayoutEntry& entry);
    // The look and fit of a text (not the text itself).
    static void Dress(Label& label, const TextLook& look);
    static void Dress(TextStyle& style, const TextLook& look);
    void Dress(Image& image, const LayoutEntry& entry) const;

    // A placed object with nothing on it.
    Object* MakeObject(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    // A group or row: a widget when it has a size, the row layout of a row.
    Object* MakeGroup(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    Image* MakeImage(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    // The button of an entry that takes presses (its "tap" area), on the image it tints or on a group.
    static Button* AddButton(Image* image, const LayoutEntry& entry);
    static Button* AddButton(Object* group, const LayoutEntry& entry);
    // A label with its static text.
    Label* MakeLabel(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    // A picture with a button on it and its caption in the child "Text", a little inside and above the
    // middle, where the picture's lighter face is.
    Button* MakeButton(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    Slider* MakeSlider(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    TextInput* MakeTextInput(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    Dropdown* MakeDropdown(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    ScrollView* MakeScrollView(Object* parent, const LayoutEntry& entry, std::string_view name = {}) const;
    VerticalScrollView* MakeVerticalScroll(Object* parent, const LayoutEntry& entry,
                                           std::string_view name = {}) const;

  private:
    const SpriteLibrary* sprites_;
    TextLookup text_;
};

}  // namespace engine
