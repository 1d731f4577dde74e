// Rich text: parsing the markup, laying it out in lines, and the label that draws it.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"
#include "support/RecordingRenderer.h"

namespace engine {
// Readable failures for run tables.
void PrintTo(const RichRun& r, std::ostream* os) {
    // Without this overload GoogleTest would print a run as raw bytes. The kind is spelled out and
    // the flags are shown only when set, so two differing runs can be told apart in a failure.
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

// The expected runs rely on this being the default look of a RichRun, since Txt sets nothing but
// the text.
constexpr Color kBase = Color::White();
constexpr Color kRed = Color::Hex(0xff0000);
constexpr Color kBlue = Color::Hex(0x0000ff);

// Taken by value and moved, so a literal in a table is built once and handed on.
RichRun Txt(std::string t) {
    RichRun r;
    r.text = std::move(t);
    return r;
}
// Goes through Txt because the sprite name is stored where a text run has its words.
RichRun Icon(std::string name) {
    RichRun r = Txt(std::move(name));
    r.kind = RichRunKind::Sprite;
    return r;
}
// Wrapped in Sized where a break stands inside a size tag, because a break carries the size too.
RichRun Nl() {
    RichRun r;
    r.kind = RichRunKind::Newline;
    return r;
}
// Both fields must change together: a red run still marked as base colour would not equal what the
// parser gives for a red tag.
RichRun Col(RichRun r, Color c) {
    r.color = c;
    r.baseColor = false;
    return r;
}
// Sets one flag and keeps the rest, so Bold(Col(...)) and Col(Bold(...)) give the same run.
RichRun Bold(RichRun r) {
    r.bold = true;
    return r;
}
// A size of 0 stands for no absolute size, and a scale of 1 for no percentage. Thus <size=30> is
// written 30, 1 and <size=50%> is written 0, 0.5.
RichRun Sized(RichRun r, float size, float scale) {
    r.size = size;
    r.sizeScale = scale;
    return r;
}

// The input is kept as written in the markup and is printed beside the name when the runs differ.
struct ParseCase {
    const char* name;
    std::string input;
    std::vector<RichRun> want;
};

// Compares whole vectors, so a surplus, missing or wrongly split run fails as well as a wrong
// look.
void ExpectParses(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseRichText(c.input, kBase), c.want) << c.name << ": " << c.input;
}

}  // namespace

// Tag and attribute names are read in any case, but the value keeps its own: "Info" stays "Info".
// Quotes may be double, single or absent. An empty pair such as <b></b> does not split the text
// around it, so "a" and "b" come out as one run.
TEST(RichTextParse, Tags) {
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

// In the second row </color> closes while <b> is still open: x is red and bold, y keeps bold and
// loses the red.
TEST(RichTextParse, ColoursNest) {
    ExpectParses({
        {"stack",
         "<color=red>r<color=blue>b</color>r</color>w",
         {Col(Txt("r"), kRed), Col(Txt("b"), kBlue), Col(Txt("r"), kRed), Txt("w")}},
        {"colour and bold", "<color=red><b>x</color>y</b>", {Bold(Col(Txt("x"), kRed)), Bold(Txt("y"))}},
    });
    // The base colour's alpha reaches tagged text too, so a fading label fades all of it.
    auto runs = ParseRichText("a<color=red>b", Color{0.2f, 0.4f, 0.6f, 0.5f});
    // Stops here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_TRUE(runs[0].baseColor);
    // The named colour gives 1, 0, 0 and the base gives the 0.5. Without that a fading label would
    // leave its tagged words at full strength.
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(runs[1].baseColor);
}

// "\r\n" gives one break and not two, and two newlines in a row give two break runs with no empty
// text run between them.
TEST(RichTextParse, Newlines) {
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

// Refusing a tag drops nothing, so a mistake in the markup shows on screen as written. Reading
// goes on after a stray "<": in "<<b>x" the first sign is text and the tag behind it still works.
// Names must match whole, so <bold> is not <b>.
TEST(RichTextParse, MalformedTagsStayAsText) {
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

// The last row puts a two-byte letter where a tag name is expected, and the whole of it has to
// come back as text.
TEST(RichTextParse, Utf8PassesThroughWhole) {
    ExpectParses({
        {"czech", "Dřevo: <sprite name=\"wood\"> 5 kůň", {Txt("Dřevo: "), Icon("wood"), Txt(" 5 kůň")}},
        {"russian",
         "<b>Золото</b>: 10 <color=yellow>еда</color>",
         {Bold(Txt("Золото")), Txt(": 10 "), Col(Txt("еда"), Color::Hex(0xffff00))}},
        {"non-ascii inside a bad tag", "<č>", {Txt("<č>")}},
    });
}

// --- layout, with the fixed-advance measurer: at size 20 a code point is 11 wide, a line 25 high ---

namespace {

// At 20 the measurer gives round figures: 11 is 0.55 of the size and 25 is 1.25 of it. The widths
// and heights expected below are built from these two.
TextStyle Style20() {
    TextStyle s;
    s.size = 20;
    return s;
}

// Each line as its text, icons written [name], lines joined with '|'.
std::string Lines(const RichLayout& l) {
    // Runs and icons are held in separate lists per line, so the loop merges them by x to recover
    // the reading order.
    std::string out;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        // Written before each line but the first, so an empty line shows as two bars together, as
        // in "ab||cd".
        if (i) out += '|';
        // Runs and icons in x order.
        const RichLine& line = l.lines[i];
        size_t r = 0, k = 0;
        while (r < line.runs.size() || k < line.icons.size()) {
            // Takes a run when the icons are used up, or when the run starts further left. The
            // tests for the ends come first, so neither list is read past its last entry.
            bool takeRun = k == line.icons.size() ||
                           (r < line.runs.size() && line.runs[r].position.x < line.icons[k].rect.x);
            if (takeRun)
                out += line.runs[r++].text;
            else
                out += "[" + line.icons[k++].name + "]";
        }
    }
    return out;
}

// Parses and lays out in one step with the fixed measurer. A maxWidth of 0 means no limit, and
// lineSpacing is added between lines.
RichLayout Lay(const std::string& text, float maxWidth, bool wrap = true, float lineSpacing = 0) {
    ApproxTextMeasurer m;
    return LayoutRichText(ParseRichText(text, kBase), Style20(), maxWidth, wrap, m, lineSpacing);
}

}  // namespace

// The expected width is that of the widest line, not the limit. One unit decides the third and
// fourth rows: "aa bb" is 5 x 11 = 55, so it fits in 55 and breaks at 54, where "bb cc" is too
// wide as well and each word gets its own line.
TEST(RichTextLayout, WrapsAtSpacesAndBreaksLongWords) {
    struct Case {
        std::string text;
        float maxWidth;
        bool wrap;
        std::string want;
        float width;
    };
    const Case cases[] = {
        {"aa bb cc", 0, true, "aa bb cc", 88},    // no width: no wrapping
        {"aa bb cc", 20, false, "aa bb cc", 88},  // wrapping off
        {"aa bb cc", 55, true, "aa bb|cc", 55},   // "aa bb" fits exactly
        {"aa bb cc", 54, true, "aa|bb|cc", 22},
        {"hello world", 60, true, "hello|world", 55},
        {"a   b", 30, true, "a|b", 11},            // the spaces at the break go
        {"  ab", 100, true, "  ab", 44},           // leading spaces stay
        {"ab   ", 100, true, "ab", 22},            // trailing spaces do not count
        {"abcdefgh", 33, true, "abc|def|gh", 33},  // longer than a line: by code point
        {"ab abcdefgh", 33, true, "ab|abc|def|gh", 33},
        {"x", 5, true, "x", 11},                            // one code point per line at least
        {"žluťoučký kůň", 55, true, "žluťo|učký|kůň", 55},  // Czech counts letters, not bytes
        {"Привет мир", 66, true, "Привет|мир", 66},
        {"ab\n\ncd", 100, true, "ab||cd", 22},
        {"ab\ncd ef", 50, true, "ab|cd|ef", 22},
        {"a<b>b</b>c d", 40, true, "abc|d", 33},  // a word across runs does not break
    };
    for (const Case& c : cases) {
        RichLayout l = Lay(c.text, c.maxWidth, c.wrap);
        EXPECT_EQ(Lines(l), c.want) << c.text << " @" << c.maxWidth;
        EXPECT_FLOAT_EQ(l.width, c.width) << c.text << " @" << c.maxWidth;
        // With one text size and no spacing the height is just 25 per line, empty lines included.
        EXPECT_FLOAT_EQ(l.height, 25.0f * l.lines.size()) << c.text;
    }
}

TEST(RichTextLayout, LinesStackWithSpacing) {
    RichLayout l = Lay("ab\ncd", 0, true, 5);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].top, 0);
    // 25 for the first line and 5 of spacing. The run's y below is the same 30, so positions are
    // measured from the top of the layout and not of the line.
    EXPECT_FLOAT_EQ(l.lines[1].top, 30);
    EXPECT_FLOAT_EQ(l.lines[1].runs[0].position.y, 30);
    // 25 + 5 + 25: spacing goes between lines and not after the last.
    EXPECT_FLOAT_EQ(l.height, 55);
    // Empty text gives no line at all, so it takes up no height.
    EXPECT_FLOAT_EQ(Lay("", 100).height, 0);
    EXPECT_TRUE(Lay("", 100).lines.empty());
}

TEST(RichTextLayout, IconsAreSquaresOfTheLineHeightWithAGap) {
    RichLayout l = Lay("5 <sprite name=\"wood\"> x", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    const RichLine& line = l.lines[0];
    ASSERT_EQ(line.icons.size(), 1u);
    // The gap is a share of the icon's size and stands on both sides of it.
    const float size = 25, gap = size * kRichIconGap;
    EXPECT_EQ(line.icons[0].name, "wood");
    // "5 " is two code points, 22 wide. The icon starts one gap later and is as tall as the line.
    EXPECT_EQ(line.icons[0].rect, (Rect{22 + gap, 0, size, size}));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].text, " x");
    // The text goes on after the icon and both its gaps, and the 22 added in the next check is "
    // x".
    EXPECT_FLOAT_EQ(line.runs[1].position.x, 22 + size + 2 * gap);
    EXPECT_FLOAT_EQ(l.width, 22 + size + 2 * gap + 22);

    // An icon wraps like a word, and one glued to text stays with it.
    EXPECT_EQ(Lines(Lay("aa <sprite name=wood>", 40)), "aa|[wood]");
    // "a 5" alone would fit, being 33 wide, but with the icon's 25 it passes 50. There is no space
    // between the 5 and the icon, so both move down together.
    EXPECT_EQ(Lines(Lay("a 5<sprite name=wood>", 50)), "a|5[wood]");
    // A bigger size makes a bigger icon.
    RichLayout big = Lay("<size=40><sprite name=gold></size>", 0);
    // Size 40 doubles the line height of 25, and the icon follows the size in effect at its place,
    // not the label's own.
    EXPECT_FLOAT_EQ(big.lines[0].icons[0].rect.w, 50);
    EXPECT_FLOAT_EQ(big.lines[0].height, 50);
}

TEST(RichTextLayout, MixedSizesShareTheBottomEdge) {
    RichLayout l = Lay("a<size=40>B</size><sprite name=pop>", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    const RichLine& line = l.lines[0];
    // The tallest piece sets the line: B at size 40 is 50 high.
    EXPECT_FLOAT_EQ(line.height, 50);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_FLOAT_EQ(line.runs[0].position.y, 25);  // 25 high, bottom at 50
    // B fills the whole height, so it starts at the top while the smaller pieces are pushed down
    // by 25.
    EXPECT_FLOAT_EQ(line.runs[1].position.y, 0);
    EXPECT_FLOAT_EQ(line.runs[1].position.x, 11);
    EXPECT_FLOAT_EQ(line.runs[1].style.size, 40);
    ASSERT_EQ(line.icons.size(), 1u);
    EXPECT_FLOAT_EQ(line.icons[0].rect.y, 25);  // after </size>: 25 square at the bottom
    // 11 for the a, 22 for B at double size, then the icon with its two gaps.
    EXPECT_FLOAT_EQ(line.width, 11 + 22 + 25 * (1 + 2 * kRichIconGap));
}

// A run ends where the look changes, so the space between </b> and <color=red> stands alone.
// baseColor tells text without a colour tag from tagged text and is true again after </color>.
TEST(RichTextLayout, RunsCarryTheirLook) {
    RichLayout l = Lay("a <b>b</b> <color=red>c</color> d", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& runs = l.lines[0].runs;
    ASSERT_EQ(runs.size(), 5u);  // "a ", "b", " ", "c", " d"
    EXPECT_EQ(runs[0].text, "a ");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[3].style.color, kRed);
    EXPECT_FALSE(runs[3].baseColor);
    EXPECT_TRUE(runs[4].baseColor);
    // Five code points come before it, a, b, c and two spaces: 5 x 11.
    EXPECT_FLOAT_EQ(runs[4].position.x, 55);
}

// --- the label ---

namespace {

// Counts the width and height queries and passes them on, so the layout stays that of the plain
// measurer. A count of 0 after a Layout call shows that the stored layout was used.
class CountingMeasurer : public ApproxTextMeasurer {
  public:
    int calls = 0;
    float Width(std::string_view utf8, const TextStyle& style) override {
        ++calls;
        return ApproxTextMeasurer::Width(utf8, style);
    }
    float LineHeight(const TextStyle& style) override {
        ++calls;
        return ApproxTextMeasurer::LineHeight(style);
    }
};

// A fully white, opaque sprite. The default sides make it square, but other sides may be given, as
// the 32 x 16 banner does. The cast comes before the product, so the pixel count is worked out in
// size_t.
Sprite Square(std::string name, int w = 16, int h = 16) {
    Sprite s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * h, 0xffffffffu);
    return s;
}

// Gives the label tests one 200 x 100 label at text size 20, a library holding only "wood" and a
// renderer that records its calls. The tests change the label and then either call Draw and look
// up what was recorded, or call Layout with a measurer of their own.
class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The echo is switched off for the test and back on in TearDown. Clearing the log lets a
        // test count messages from zero.
        Log::SetEcho(false);
        Log::Clear();
        object = engine.CreateObject("counter");
        label = object->AddComponent<Label>();
        label->size = {200, 100};
        label->style.size = 20;
        sprites.Add(Square("wood"));
    }
    void TearDown() override { Log::SetEcho(true); }

    // The label's object sits at (270, 480) on the canvas.
    void Draw() {
        // Emptied first, so a lookup after Draw finds calls of this draw and not of an earlier
        // one.
        renderer.Clear();
        // The translation stands in for the object's place on the canvas. The label is centred on
        // it, so its rectangle runs from (170, 430) to (370, 530).
        DrawContext ctx{renderer, Affine2::Translate(270, 480), &sprites, 0};
        label->Draw(ctx);
    }

    Engine engine;
    // Plain pointers into what the engine created in SetUp; the fixture never deletes them.
    Object* object = nullptr;
    Label* label = nullptr;
    SpriteLibrary sprites;
    RecordingRenderer renderer;
};

}  // namespace

TEST_F(LabelTest, AlignsInItsRectangle) {
    // "abcd" is 44 x 25 in a 200 x 100 rectangle whose top-left is (170, 430).
    struct Case {
        Label::Align h;
        Label::VerticalAlign v;
        float x, y;
    };
    // Centred, the left edge is 170 + (200 - 44) / 2 = 248 and the top 430 + (100 - 25) / 2 =
    // 467.5. At the far corner they are 370 - 44 = 326 and 530 - 25 = 505.
    const Case cases[] = {
        {Label::Align::Left, Label::VerticalAlign::Top, 170, 430},
        {Label::Align::Center, Label::VerticalAlign::Middle, 248, 467.5f},
        {Label::Align::Right, Label::VerticalAlign::Bottom, 326, 505},
        {Label::Align::Center, Label::VerticalAlign::Top, 248, 430},
    };
    label->text = "abcd";
    for (const Case& c : cases) {
        label->align = c.h;
        label->verticalAlign = c.v;
        Draw();
        const auto* call = renderer.FindText("abcd");
        // Fatal, since the bounds are read through this pointer next.
        ASSERT_NE(call, nullptr);
        EXPECT_FLOAT_EQ(call->bounds.x, c.x) << int(c.h) << "/" << int(c.v);
        EXPECT_FLOAT_EQ(call->bounds.y, c.y) << int(c.h) << "/" << int(c.v);
    }
}

TEST_F(LabelTest, CentresEachLineOnItsOwn) {
    label->text = "abcd\nab";
    label->align = Label::Align::Center;
    Draw();
    ASSERT_NE(renderer.FindText("abcd"), nullptr);
    ASSERT_NE(renderer.FindText("ab"), nullptr);
    EXPECT_FLOAT_EQ(renderer.FindText("abcd")->bounds.x, 248);
    // Each line is centred by its own width: "ab" is 22 wide, so 170 + (200 - 22) / 2 = 259.
    // Centring the block as a whole would put it at 248 under "abcd".
    EXPECT_FLOAT_EQ(renderer.FindText("ab")->bounds.x, 259);
    // One line of 25 below the top edge at 430.
    EXPECT_FLOAT_EQ(renderer.FindText("ab")->bounds.y, 455);
}

TEST_F(LabelTest, DrawsIconsFromTheSpriteLibrary) {
    label->text = "5 <sprite name=\"wood\">";
    // Half transparent, to show below that the icon takes the alpha of the text.
    label->style.color = {1, 1, 1, 0.5f};
    Draw();
    const auto* icon = renderer.FindSprite("wood");
    ASSERT_NE(icon, nullptr);
    const float gap = 25 * kRichIconGap;
    EXPECT_EQ(icon->bounds, (Rect{170 + 22 + gap, 430, 25, 25}));
    // The whole picture is drawn, not a part of it.
    EXPECT_EQ(icon->uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(icon->color, (Color{1, 1, 1, 0.5f}));  // icons keep their colours, fade with the text
    // A sprite that is found must not be reported as missing.
    EXPECT_FALSE(Log::Contains("wood"));
}

// The layout still reserves a square of 25. The 32 x 16 picture is scaled to the full width, which
// makes it 12.5 high, and the 12.5 left over is split above and below, hence the 6.25.
TEST_F(LabelTest, KeepsTheShapeOfIconsThatAreNotSquare) {
    sprites.Add(Square("banner", 32, 16));
    label->text = "<sprite name=banner>";
    Draw();
    const auto* icon = renderer.FindSprite("banner");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->bounds.w, 25);
    EXPECT_FLOAT_EQ(icon->bounds.h, 12.5f);
    EXPECT_FLOAT_EQ(icon->bounds.y, 430 + 6.25f);
}

TEST_F(LabelTest, MissingIconLeavesAGapAndIsLoggedOncePerName) {
    // "nosuch" stands twice in the text and the label is drawn twice, so it is missed four times
    // but may be logged once.
    label->text = "<sprite name=\"nosuch\">x <sprite name=\"nosuch\"> <sprite name=\"other\">";
    Draw();
    Draw();
    EXPECT_TRUE(renderer.Of(RecordingRenderer::Kind::Sprite).empty());
    // The quotes are part of the search, so the name must be logged in quotes.
    EXPECT_EQ(Log::Count("\"nosuch\""), 1u);
    EXPECT_EQ(Log::Count("\"other\""), 1u);
    const auto* x = renderer.FindText("x ");
    ASSERT_NE(x, nullptr);
    // The missing icon keeps the room of a present one, a square of 25 and two gaps, so the text
    // does not move when a sprite is absent.
    EXPECT_FLOAT_EQ(x->bounds.x, 170 + 25 * (1 + 2 * kRichIconGap));

    // No library at all: the same, without a crash.
    renderer.Clear();
    // Built by hand because the fixture's Draw passes the library. Here the pointer to it is null.
    DrawContext ctx{renderer, Affine2::Translate(270, 480), nullptr, 0};
    label->Draw(ctx);
    EXPECT_NE(renderer.FindText("x "), nullptr);
}

TEST_F(LabelTest, ColourTracksTheStyleAndTagsKeepTheirs) {
    // The b has a colour of its own, so changing the style must recolour only the a.
    label->text = "a<color=#00ff00>b</color>";
    label->style.color = Color::Hex(0xc75533);
    Draw();
    ASSERT_NE(renderer.FindText("a"), nullptr);
    EXPECT_EQ(renderer.FindText("a")->color, Color::Hex(0xc75533));
    EXPECT_EQ(renderer.FindText("b")->color, Color::Hex(0x00ff00));

    // White at a quarter alpha: a takes all of it, while b keeps its green and takes the alpha
    // alone.
    label->style.color = {1, 1, 1, 0.25f};  // a fade
    Draw();
    EXPECT_EQ(renderer.FindText("a")->color, (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(renderer.FindText("b")->color, (Color{0, 1, 0, 0.25f}));
}

// Measuring is the costly step, so the label keeps its layout. Colour and alignment do not alter
// line breaks or sizes and must not cause a new one, while each entry in the list of changes must.
TEST_F(LabelTest, CachesTheLayoutUntilSomethingThatMattersChanges) {
    CountingMeasurer m;
    label->text = "some words to lay out";
    label->Layout(m);
    EXPECT_GT(m.calls, 0);

    // Set back to zero, so the last check of this part covers both the unchanged label and the new
    // colour and alignment.
    m.calls = 0;
    label->Layout(m);
    label->style.color = Color::Black();
    label->align = Label::Align::Right;
    label->Layout(m);
    EXPECT_EQ(m.calls, 0);

    // The changes add up from one entry to the next, so minSize is changed last, with autoSize
    // already on.
    const std::function<void()> changes[] = {
        [&] { label->text = "other words"; }, [&] { label->style.size = 18; },
        [&] { label->style.bold = true; },    [&] { label->style.face = FontFace::Pixel; },
        [&] { label->size = {150, 100}; },    [&] { label->wrap = false; },
        [&] { label->lineSpacing = 3; },      [&] { label->autoSize = true; },
        [&] { label->minSize = 5; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        // Reset after the change and before Layout, so the count belongs to that one layout.
        m.calls = 0;
        label->Layout(m);
        EXPECT_GT(m.calls, 0) << "change " << i;
    }
}

TEST_F(LabelTest, WrapsAtItsWidth) {
    // "hello" is 55 wide and fits in 60, while the whole text of 11 code points would need 121.
    label->size = {60, 100};
    label->text = "hello world";
    Draw();
    EXPECT_NE(renderer.FindText("hello"), nullptr);
    EXPECT_NE(renderer.FindText("world"), nullptr);
    label->wrap = false;
    Draw();
    // Without wrapping the text is drawn in one call, although it runs past the label's width.
    EXPECT_NE(renderer.FindText("hello world"), nullptr);
}

TEST_F(LabelTest, AutoSizeShrinksStepByStepUntilTheTextFits) {
    ApproxTextMeasurer m;
    // At size 24 the line would be 14 x 13.2 = 184.8 wide, far over 100, so the label has to
    // shrink it.
    label->size = {100, 30};
    label->style.size = 24;
    label->text = "aaaa bbbb cccc";
    label->autoSize = true;
    label->minSize = 8;
    // At 13 the line is 100.1 wide and wraps into two lines, 32.5 high; at 12 one line of 92.4 fits.
    const RichLayout& l = label->Layout(m);
    EXPECT_FLOAT_EQ(label->fittedSize(), 12);
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_LE(l.width, 100);

    // Never below minSize, even when the text still overflows.
    label->minSize = 16;
    label->Layout(m);
    // At 16 the text is 123.2 wide, so it wraps into two lines of 20, and their 40 is over the
    // label's 30. The size still stops at the minimum.
    EXPECT_FLOAT_EQ(label->fittedSize(), 16);

    // Text that fits keeps the style's size.
    label->text = "ab";
    label->Layout(m);
    // At 24 "ab" is 26.4 wide and 30 high. That is exactly the label's height, so an exact fit
    // counts as fitting.
    EXPECT_FLOAT_EQ(label->fittedSize(), 24);

    // Sizes from tags shrink along with it.
    label->minSize = 8;
    // Unshrunk, this is 8 x 26.4 = 211.2 wide and 60 high in a label of 100 x 30. It can fit only
    // if the size in the tag is reduced with the style's.
    label->text = "<size=48>aaaaaaaa</size>";
    const RichLayout& tagged = label->Layout(m);
    EXPECT_LT(label->fittedSize(), 24);
    EXPECT_LE(tagged.width, 100);
    EXPECT_LE(tagged.height, 30);
}

// The same label and text as in the shrinking test, now through Draw: the renderer must be given
// the fitted 12 and not the 24 set in the style.
TEST_F(LabelTest, DrawsAtTheFittedSize) {
    label->size = {100, 30};
    label->style.size = 24;
    label->text = "aaaa bbbb cccc";
    label->autoSize = true;
    label->minSize = 8;
    Draw();
    const auto* call = renderer.FindText("aaaa bbbb cccc");
    ASSERT_NE(call, nullptr);
    EXPECT_FLOAT_EQ(call->style.size, 12);
}

TEST_F(LabelTest, PreferredSize) {
    ApproxTextMeasurer m;
    label->text = "abc\nabcdef";
    // The widest line counts, 6 x 11 = 66, and both lines add to the height.
    EXPECT_EQ(label->PreferredSize(m), (Vec2{66, 50}));
    label->text = "abc def";
    EXPECT_EQ(label->PreferredSize(m), (Vec2{77, 25}));
    // The second argument is a width limit: the 77 does not fit in 40, so the text wraps into
    // "abc" and "def". The answer is the 33 used and not the 40 allowed.
    EXPECT_EQ(label->PreferredSize(m, 40), (Vec2{33, 50}));
    label->wrap = false;
    // With wrapping off the limit has no effect.
    EXPECT_EQ(label->PreferredSize(m, 40), (Vec2{77, 25}));
    label->text = "";
    // Empty text asks for no room, not even the height of one line.
    EXPECT_EQ(label->PreferredSize(m), (Vec2{0, 0}));
}
