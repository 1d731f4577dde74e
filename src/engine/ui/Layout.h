#pragma once
// A panel's widgets as data: each entry names an object and gives its place, size and look, and holds the
// entries of its children. The scene builders make the objects in their own order, wire them to the game
// and take everything they draw from here, so a designer moves a button in a data file. Entries are read
// and checked when the content loads (scenes/LayoutContent); here they are plain values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/Render.h"

namespace engine {

// The touch grid: whatever a finger presses is at least one unit square, in canvas units. No text is
// drawn smaller than kMinTextSize.
inline constexpr float kTouchUnit = 44;
inline constexpr float kMinTextSize = 14;

enum class LayoutKind {
    Group,
    Row,
    Image,
    Label,
    Button,
    Slider,
    TextInput,
    Dropdown,
    ScrollView,
    VerticalScroll
};

// What a text looks like and how it fits its rectangle. The fit (shrinkTo, wrap) travels with the look,
// so a label's rules for a long translation stay in one place. Lines break between words; a word breaks
// inside only at a hyphenation point, and only once the text has shrunk to its floor (Label).
struct TextLook {
    enum class Wrap { None, Width };

    float size = 24;
    Color color = Color::White();
    FontFace face = FontFace::Ui;
    bool bold = false;
    Label::Align align = Label::Align::Center;
    Label::VerticalAlign verticalAlign = Label::VerticalAlign::Middle;
    float lineSpacing = 0;
    // Canvas units per unit of the text where it stands (an entry inside a scaled parent): it is
    // measured at the size it is drawn.
    float measureScale = 1;
    // 0: the text keeps its size; otherwise it shrinks, no lower than this, until it fits. A layout file's
    // text that does not say shrinks down to the readable floor, kMinTextSize canvas units.
    float shrinkTo = 0;
    Wrap wrap = Wrap::Width;
    // A static text: a localization key, or words shown as written. Texts the game writes have neither.
    std::string key;
    std::string literal;

    // The smallest size the text can be drawn at.
    float Floor() const { return shrinkTo > 0 && shrinkTo < size ? shrinkTo : size; }
};

struct LayoutEntry {
    std::string name;
    LayoutKind kind = LayoutKind::Group;
    std::string where;  // "content/layout/hud.json: Hud/backButton", for messages

    // Its centre from its parent's centre (y down), anchors already applied; ignored where the code
    // places the object (row members, list entries).
    Vec2 at{};
    std::optional<Vec2> size;
    // The area a press is taken on, when the entry takes presses (an image or group with a button, a
    // button whose picture is smaller than a finger).
    std::optional<Vec2> tap;
    std::optional<float> scale;

    // Images and buttons.
    std::string sprite;
    Color color = Color::White();
    std::optional<float> border;  // canvas units per sprite pixel of a sliced sprite's borders
    bool preserveAspect = false;
    bool blocksTaps = false;  // takes the taps on it, so nothing under it gets them

    // Labels, text fields and drop-downs: the text; buttons: the caption.
    TextLook text;

    // Rows and vertical lists: the gap between members.
    float spacing = 8;
    bool alignRight = false;  // rows: the right end at x 0 instead of the centre

    // The kind's own sprites and numbers ("track", "handle") and the numbers the builder asks of this
    // entry ("step", "gap"); a plain number is stored as {n, 0}.
    std::map<std::string, std::string, std::less<>> sprites;
    std::map<std::string, Vec2, std::less<>> numbers;

    std::vector<LayoutEntry> children;

    Vec2 Size() const { return size.value_or(Vec2{}); }
    // The area a press is taken on: tap, else the size of a kind that takes presses; none otherwise.
    std::optional<Vec2> HitArea() const;

    // A child by name; the checks at load make every name a builder asks for exist, so a miss is a
    // fault in the code: it is logged and an empty entry returned.
    const LayoutEntry& operator[](std::string_view child) const;
    const LayoutEntry* Find(std::string_view child) const;
    float Number(std::string_view key) const;
    Vec2 Pair(std::string_view key) const;
    const std::string& SpriteOf(std::string_view key) const;
};

// One layout file: its entries, which hang on the scene's canvas.
struct LayoutFile {
    std::string path;  // as errors name it
    std::vector<LayoutEntry> entries;

    // By path of names from a top entry, "Hud/backButton"; a miss is logged as above.
    const LayoutEntry& operator[](std::string_view path) const;
    const LayoutEntry* Find(std::string_view path) const;
};

// Calls visit(entry, scale) for every entry of the file, parents first; scale is the product of the
// entry's and its parents' scales, what turns its units into canvas units.
template <class Visit>
void ForEachEntry(const LayoutFile& file, Visit&& visit) {
    struct Walk {
        Visit& visit;
        void Go(const LayoutEntry& e, float parentScale) {
            const float scale = parentScale * e.scale.value_or(1.0f);
            visit(e, scale);
            for (const LayoutEntry& c : e.children)
                Go(c, scale);
        }
    };
    Walk walk{visit};
    for (const LayoutEntry& e : file.entries)
        walk.Go(e, 1.0f);
}

}  // namespace engine
