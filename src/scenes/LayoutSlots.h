#pragma once
// What the screens' builders ask of each layout file: every entry by its path of names and the kind of
// widget the builder makes of it, as a widget table's ids name its widgets. The layout reader holds each
// file to this list, so a file that lacks an entry, or has one nobody builds, is refused at start.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Layout.h"

namespace kemet {

// The builder places the entry (a list's entry made for each item): it has no "at" or anchor of its own.
inline constexpr unsigned kPlacedByCode = 1;
// The builder sizes the entry (to its text, to a rule of the component): it has no size of its own.
inline constexpr unsigned kSizedByCode = 2;
// The look of the objects the builder makes for each item of a list (a counter, a card, a region), each
// named after its item rather than after the entry.
inline constexpr unsigned kEachItem = 4;

struct LayoutSlot {
    std::string path;  // "Hud/backButton"
    engine::LayoutKind kind;
    unsigned flags = 0;
    // The numbers the builder reads from the entry besides its place, size and look ("step").
    std::vector<std::string_view> numbers = {};
    // The other pictures it shows besides its sprite ("unaffordable").
    std::vector<std::string_view> sprites = {};
};

struct LayoutFileSlots {
    std::string_view file;  // "hud" for hud.json
    std::vector<LayoutSlot> slots;
};

const std::vector<LayoutFileSlots>& LayoutSlots();

}  // namespace kemet
