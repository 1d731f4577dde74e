#pragma once
// Rich text: the markup the game's labels use, and its layout into lines.
//
// Markup (tag names are case-insensitive):
//   <sprite name="wood">, <sprite name=wood>   an inline icon, a square of the line height
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, </color>   nested colours (a stack); the tag's
//                                              alpha is multiplied by the base alpha, so fades still work
//   <b>, </b>                                  bold
//   <size=N>, <size=N%>, </size>               font size in canvas units, or a percentage of the size in
//                                              effect; nested sizes stack
//   a real newline, "\r\n", or the two characters \n   a line break
//   U+00AD SOFT HYPHEN                         a place a long word may break at, drawn as "-" only there
// Named colours: black, blue, green, grey (or gray), orange, purple, red, white, yellow.
// Anything that is not one of these tags exactly (unknown names, bad values, a closing tag with nothing
// open, a '<' without '>') stays in the text as typed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Render.h"

namespace engine {

enum class RichRunKind { Text, Sprite, Newline };

struct RichRun {
    RichRunKind kind = RichRunKind::Text;
    std::string text;  // UTF-8 text, or the sprite's name; empty for a newline
    Color color = Color::White();
    bool baseColor = true;  // no <color> was open: the colour is the base colour
    bool bold = false;
    float size = 0;       // from <size=N>: the font size in canvas units; 0 keeps the style's size
    float sizeScale = 1;  // from <size=N%>, multiplied through nesting
    friend bool operator==(const RichRun&, const RichRun&) = default;
};

// Adjacent characters of one look form one run.
std::vector<RichRun> ParseRichText(std::string_view text, Color base);

// The style a run is drawn with, given the label's style.
TextStyle RunStyle(const RichRun& run, const TextStyle& style);

// Positions are relative to the layout's top-left; each line starts at x = 0 (alignment is the label's).
struct RichGlyphRun {
    std::string text;
    TextStyle style;
    bool baseColor = true;
    Vec2 position{};  // top-left of the text
    float width = 0;
};

struct RichIcon {
    std::string name;
    Rect rect{};
    Color tint = Color::White();  // white with the alpha of the text around it: icons keep their colours
};

struct RichLine {
    std::vector<RichGlyphRun> runs;
    std::vector<RichIcon> icons;
    float top = 0;
    float width = 0;  // without the spaces at its end
    float height = 0;
};

struct RichLayout {
    std::vector<RichLine> lines;
    float width = 0;  // of the widest line
    float height = 0;
    bool hyphenated = false;  // a word broken at one of its hyphenation points
    // A word broken where it has no hyphenation point (only RichBreaks::Anywhere does that), or an
    // amount parted from its icon.
    bool splitWord = false;
};

// Where a line may end inside a word. Lines always break at spaces, but never at the spaces before an
// inline icon: an amount and its icon ("-15 <sprite name=stone>") are one unit.
enum class RichBreaks {
    Words,     // nowhere: a word longer than the line sticks out of it
    Hyphens,   // at a soft hyphen (drawn as "-") and after a hyphen between two letters ("Gratis-")
    Anywhere,  // as Hyphens, then between code points where a piece is still longer than the line
};

// Gap on each side of an inline icon, as a fraction of the icon's size.
inline constexpr float kRichIconGap = 0.1f;

// Lays the runs out in lines. With wrap on and maxWidth > 0, lines break at spaces (the spaces at a break
// are dropped) and inside a word that does not fit as `breaks` allows. Soft hyphens not at a break are
// not drawn. Items of different sizes on one line share its bottom edge. lineSpacing is extra space
// between lines, in canvas units.
RichLayout LayoutRichText(const std::vector<RichRun>& runs, const TextStyle& style, float maxWidth, bool wrap,
                          ITextMeasurer& measurer, float lineSpacing = 0,
                          RichBreaks breaks = RichBreaks::Anywhere);

// Whether the text has a place a word may break at (a soft hyphen, or a hyphen between letters).
bool HasHyphenationPoint(std::string_view text);

// The text without its soft hyphens: what is drawn of a line that does not break.
std::string WithoutSoftHyphens(std::string_view text);

}  // namespace engine
