// Parsing rich-text markup: tags, nested colours, newlines, malformed tags kept as text, and UTF-8
// passed through whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {
// Readable failures for run tables.
void PrintTo(const RichRun& r, std::ostream* os) {
    // GoogleTest finds this function by argument-dependent lookup, so it has to live in the
    // namespace of RichRun.
    const char* kind = r.kind == RichRunKind::Text     ? "text"
                       : r.kind == RichRunKind::Sprite ? "sprite"
                                                       : "newline";
    *os << kind << "(\"" << r.text << "\" rgba=" << r.color.r << "," << r.color.g << "," << r.color.b << ","
        << r.color.a << (r.baseColor ? " base" : "") << (r.bold ? " bold" : "") << " size=" << r.size
        << " scale=" << r.sizeScale << ")";
}
}  // namespace engine

using namespace engine;

namespace {

// Opaque white: with a base alpha of 1 the tagged colours in the tables keep the alpha written in
// their tag.
constexpr Color kBase = Color::White();
constexpr Color kRed = Color::Hex(0xff0000);
constexpr Color kBlue = Color::Hex(0x0000ff);

// A run left at its defaults is what untagged text parsed with kBase must equal. The other helpers
// start from it or change single fields of it.
RichRun Txt(std::string t) {
    RichRun r;
    r.text = std::move(t);
    return r;
}
// An icon carries its sprite name in the text field, and only the kind tells it from words.
RichRun Icon(std::string name) {
    RichRun r = Txt(std::move(name));
    r.kind = RichRunKind::Sprite;
    return r;
}
// A break is a run of its own and not a character inside a text run.
RichRun Nl() {
    RichRun r;
    r.kind = RichRunKind::Newline;
    return r;
}
// Clears baseColor as well, which marks the colour as coming from a tag. Col, Bold and Sized take
// the run by value and set different fields, so they nest in any order.
RichRun Col(RichRun r, Color c) {
    r.color = c;
    r.baseColor = false;
    return r;
}
RichRun Bold(RichRun r) {
    r.bold = true;
    return r;
}
// The absolute size and the percentage are kept apart and not multiplied: 50% inside size 40 is
// expected as 40 and 0.5, and a percentage alone as 0 and 0.5.
RichRun Sized(RichRun r, float size, float scale) {
    r.size = size;
    r.sizeScale = scale;
    return r;
}

// One markup string and the exact runs it must give, in order. The name appears only in the
// failure message.
struct ParseCase {
    const char* name;
    std::string input;
    std::vector<RichRun> want;
};

// EXPECT lets the remaining cases run after a failure, so one run of the test shows all broken
// rows.
void ExpectParses(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseRichText(c.input, kBase), c.want) << c.name << ": " << c.input;
}

}  // namespace

// Some rows pin down less obvious rules. Bold nests by depth, so the inner </b> leaves y bold and
// "xy" is one run. An absolute size inside a percentage sets the scale back to 1. Alpha 80 in hex
// is 128, hence 128/255.
TEST(RichTextParseTest, Tags) {
    ExpectParses({
        {"plain", "Wood", {Txt("Wood")}},
        {"empty", "", {}},
        {"quoted sprite", "5 <sprite name=\"wood\">", {Txt("5 "), Icon("wood")}},
        {"bare sprite", "<sprite name=wood>x", {Icon("wood"), Txt("x")}},
        {"single quotes", "<sprite name='gold'>", {Icon("gold")}},
        {"tag case, name case kept", "<SPRITE Name=\"Info\">", {Icon("Info")}},
        {"blanks around =", "<sprite name = \"pop\" >", {Icon("pop")}},
        {"two icons",
         " <sprite name=\"faith\"> <sprite name=\"pop\"> ",
         {Txt(" "), Icon("faith"), Txt(" "), Icon("pop"), Txt(" ")}},
        {"hex colour", "a<color=#ff0000>b</color>c", {Txt("a"), Col(Txt("b"), kRed), Txt("c")}},
        {"hex with alpha", "<color=#0000ff80>x</color>", {Col(Txt("x"), {0, 0, 1, 128 / 255.0f})}},
        {"quoted colour", "<color=\"#0000FF\">x", {Col(Txt("x"), kBlue)}},
        {"named colour", "<color=red>r</color>", {Col(Txt("r"), kRed)}},
        {"unclosed colour runs to the end", "<color=blue>ab", {Col(Txt("ab"), kBlue)}},
        {"bold", "<b>x</b>y", {Bold(Txt("x")), Txt("y")}},
        {"nested bold", "<b><b>x</b>y</b>z", {Bold(Txt("xy")), Txt("z")}},
        {"absolute size", "<size=30>big</size>", {Sized(Txt("big"), 30, 1)}},
        {"percent size", "<size=50%>half</size>", {Sized(Txt("half"), 0, 0.5f)}},
        {"percent inside absolute",
         "<size=40><size=50%>x</size>y</size>",
         {Sized(Txt("x"), 40, 0.5f), Sized(Txt("y"), 40, 1)}},
        {"absolute inside percent", "<size=50%><size=30>x</size></size>", {Sized(Txt("x"), 30, 1)}},
        {"a tag that changes nothing keeps one run", "a<b></b>b", {Txt("ab")}},
        {"icons take the look in effect", "<b><sprite name=wood></b>", {Bold(Icon("wood"))}},
    });
}

// Closing a colour brings back the one around it, not the base: red, blue, red again, then base.
// Colour and bold are tracked separately, so they may close in crossed order.
TEST(RichTextParseTest, ColoursNest) {
    ExpectParses({
        {"stack",
         "<color=red>r<color=blue>b</color>r</color>w",
         {Col(Txt("r"), kRed), Col(Txt("b"), kBlue), Col(Txt("r"), kRed), Txt("w")}},
        {"colour and bold", "<color=red><b>x</color>y</b>", {Bold(Col(Txt("x"), kRed)), Bold(Txt("y"))}},
    });
    // The base colour's alpha reaches tagged text too, so a fading label fades all of it.
    auto runs = ParseRichText("a<color=red>b", Color{0.2f, 0.4f, 0.6f, 0.5f});
    // Fatal, because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_TRUE(runs[0].baseColor);
    // Red from the tag with the alpha of the base: 1 times 0.5.
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(runs[1].baseColor);
}

// A backslash followed by n counts as a break like a real newline, while other backslashes stay as
// written. A trailing break adds no empty text run after it, and a break keeps the size in effect.
TEST(RichTextParseTest, Newlines) {
    ExpectParses({
        {"real newline", "a\nb", {Txt("a"), Nl(), Txt("b")}},
        {"escaped newline", "a\\nb", {Txt("a"), Nl(), Txt("b")}},
        {"crlf is one break", "a\r\nb", {Txt("a"), Nl(), Txt("b")}},
        {"trailing break", "a\n", {Txt("a"), Nl()}},
        {"blank line", "a\n\nb", {Txt("a"), Nl(), Nl(), Txt("b")}},
        {"other backslashes stay", "a\\tb\\", {Txt("a\\tb\\")}},
        {"break keeps the size",
         "<size=40>a\nb",
         {Sized(Txt("a"), 40, 1), Sized(Nl(), 40, 1), Sized(Txt("b"), 40, 1)}},
    });
}

// A tag that cannot be read becomes ordinary text and joins what follows in one run, so "<foo>x"
// is a single run. A closing tag counts as malformed when nothing of its kind is open, as with the
// second </b> in the last row.
TEST(RichTextParseTest, MalformedTagsStayAsText) {
    ExpectParses({
        {"unknown tag", "<foo>x", {Txt("<foo>x")}},
        {"lone less-than", "a < b", {Txt("a < b")}},
        {"no closing bracket", "x <b", {Txt("x <b")}},
        {"less-than before a tag", "<<b>x", {Txt("<"), Bold(Txt("x"))}},
        {"close without open", "</color></b></size>x", {Txt("</color></b></size>x")}},
        {"short hex", "<color=#f00>x", {Txt("<color=#f00>x")}},
        {"bad hex digit", "<color=#gg0000>x", {Txt("<color=#gg0000>x")}},
        {"unknown colour name", "<color=chartreuse>x", {Txt("<color=chartreuse>x")}},
        {"colour without value", "<color>x", {Txt("<color>x")}},
        {"zero size", "<size=0>x", {Txt("<size=0>x")}},
        {"negative size", "<size=-3>x", {Txt("<size=-3>x")}},
        {"size not a number", "<size=big>x", {Txt("<size=big>x")}},
        {"empty sprite name", "<sprite name=>", {Txt("<sprite name=>")}},
        {"empty quoted name", "<sprite name=\"\">", {Txt("<sprite name=\"\">")}},
        {"unbalanced quote", "<sprite name=\"wood>", {Txt("<sprite name=\"wood>")}},
        {"text after the name", "<sprite name=\"a\" b>", {Txt("<sprite name=\"a\" b>")}},
        {"sprite without name", "<sprite>", {Txt("<sprite>")}},
        {"sprite glued to a word", "<spritename=a>", {Txt("<spritename=a>")}},
        {"similar tag names", "<bold>x<colorful=red>", {Txt("<bold>x<colorful=red>")}},
        {"extra close after a balanced pair", "<b>x</b></b>", {Bold(Txt("x")), Txt("</b>")}},
    });
}

// Multi-byte letters must come through unsplit on both sides of a tag, and inside a tag that is
// itself kept as text.
TEST(RichTextParseTest, Utf8PassesThroughWhole) {
    ExpectParses({
        {"czech", "Dřevo: <sprite name=\"wood\"> 5 kůň", {Txt("Dřevo: "), Icon("wood"), Txt(" 5 kůň")}},
        {"russian",
         "<b>Золото</b>: 10 <color=yellow>еда</color>",
         {Bold(Txt("Золото")), Txt(": 10 "), Col(Txt("еда"), Color::Hex(0xffff00))}},
        {"non-ascii inside a bad tag", "<č>", {Txt("<č>")}},
    });
}
