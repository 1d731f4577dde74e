// Laying rich text out in lines with the fixed-advance measurer: wrapping, line spacing, icons, mixed
// sizes and the look each run carries.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/ui/RichText.h"

using namespace engine;

// The fixed-advance measurer: at size 20 a code point is 11 wide, a line 25 high.

namespace {

constexpr Color kBase = Color::White();
constexpr Color kRed = Color::Hex(0xff0000);

TextStyle Style20() {
    TextStyle s;
    s.size = 20;
    return s;
}

// Each line as its text, icons written [name], lines joined with '|'.
std::string Lines(const RichLayout& l) {
    std::string out;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (i) out += '|';
        // Runs and icons in x order.
        const RichLine& line = l.lines[i];
        size_t r = 0, k = 0;
        while (r < line.runs.size() || k < line.icons.size()) {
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

RichLayout Lay(const std::string& text, float maxWidth, bool wrap = true, float lineSpacing = 0,
               RichBreaks breaks = RichBreaks::Anywhere) {
    ApproxTextMeasurer m;
    return LayoutRichText(ParseRichText(text, kBase), Style20(), maxWidth, wrap, m, lineSpacing, breaks);
}

const std::string kShy = "\u00AD";

}  // namespace

TEST(RichTextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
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
        EXPECT_FLOAT_EQ(l.height, 25.0f * l.lines.size()) << c.text;
    }
}

TEST(RichTextLayoutTest, LinesStackWithSpacing) {
    RichLayout l = Lay("ab\ncd", 0, true, 5);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].top, 0);
    EXPECT_FLOAT_EQ(l.lines[1].top, 30);
    EXPECT_FLOAT_EQ(l.lines[1].runs[0].position.y, 30);
    EXPECT_FLOAT_EQ(l.height, 55);
    EXPECT_FLOAT_EQ(Lay("", 100).height, 0);
    EXPECT_TRUE(Lay("", 100).lines.empty());
}

TEST(RichTextLayoutTest, IconsAreSquaresOfTheLineHeightWithAGap) {
    RichLayout l = Lay("5 <sprite name=\"wood\"> x", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    const RichLine& line = l.lines[0];
    ASSERT_EQ(line.icons.size(), 1u);
    const float size = 25, gap = size * kRichIconGap;
    EXPECT_EQ(line.icons[0].name, "wood");
    EXPECT_EQ(line.icons[0].rect, (Rect{22 + gap, 0, size, size}));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].text, " x");
    EXPECT_FLOAT_EQ(line.runs[1].position.x, 22 + size + 2 * gap);
    EXPECT_FLOAT_EQ(l.width, 22 + size + 2 * gap + 22);

    // An icon glued to text stays with it, and so does one after a space: an amount and its icon are one.
    EXPECT_EQ(Lines(Lay("a 5<sprite name=wood>", 50)), "a|5[wood]");
    EXPECT_EQ(Lines(Lay("a 5 <sprite name=wood>", 70)), "a|5 [wood]");
    EXPECT_EQ(Lines(Lay("<sprite name=wood> aa", 40)), "[wood]|aa");
    // A bigger size makes a bigger icon.
    RichLayout big = Lay("<size=40><sprite name=gold></size>", 0);
    EXPECT_FLOAT_EQ(big.lines[0].icons[0].rect.w, 50);
    EXPECT_FLOAT_EQ(big.lines[0].height, 50);
}

TEST(RichTextLayoutTest, MixedSizesShareTheBottomEdge) {
    RichLayout l = Lay("a<size=40>B</size><sprite name=pop>", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    const RichLine& line = l.lines[0];
    EXPECT_FLOAT_EQ(line.height, 50);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_FLOAT_EQ(line.runs[0].position.y, 25);  // 25 high, bottom at 50
    EXPECT_FLOAT_EQ(line.runs[1].position.y, 0);
    EXPECT_FLOAT_EQ(line.runs[1].position.x, 11);
    EXPECT_FLOAT_EQ(line.runs[1].style.size, 40);
    ASSERT_EQ(line.icons.size(), 1u);
    EXPECT_FLOAT_EQ(line.icons[0].rect.y, 25);  // after </size>: 25 square at the bottom
    EXPECT_FLOAT_EQ(line.width, 11 + 22 + 25 * (1 + 2 * kRichIconGap));
}

TEST(RichTextLayoutTest, RunsCarryTheirLook) {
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
    EXPECT_FLOAT_EQ(runs[4].position.x, 55);
}

TEST(RichTextLayoutTest, AnAmountAndItsIconWrapAsOneChip) {
    // "-5 [wood] -15 [stone]": 22 + 11 + 30 + 11 + 33 + 11 + 30. At 120 the old break after "-15" put the
    // stone's amount right after the wood icon, its own icon alone on the next line.
    const std::string price = "-5 <sprite name=wood> -15 <sprite name=stone> ";
    RichLayout l = Lay(price, 120);
    EXPECT_EQ(Lines(l), "-5 [wood]|-15 [stone]");
    EXPECT_FALSE(l.splitWord);
    // Wide enough, one line; the spaces after the last icon do not count.
    EXPECT_EQ(Lines(Lay(price, 148)), "-5 [wood] -15 [stone]");
    // A chip wider than the line is split only as a last resort, and says so.
    RichLayout tight = Lay(price, 50);
    EXPECT_TRUE(tight.splitWord);
    EXPECT_FALSE(Lay(price, 50, true, 0, RichBreaks::Hyphens).splitWord);
}

TEST(RichTextLayoutTest, WordsBreakOnlyWhereTheWayAllows) {
    struct Case {
        std::string text;
        float maxWidth;
        RichBreaks breaks;
        std::string want;
        bool hyphenated, split;
    };
    const std::string weekly = "Wochen" + kShy + "heraus" + kShy + "forderung";
    const Case cases[] = {
        // Between words only: a long word sticks out of its line whole.
        {"ab abcdefgh", 33, RichBreaks::Words, "ab|abcdefgh", false, false},
        {weekly, 110, RichBreaks::Words, "Wochenherausforderung", false, false},
        // At soft hyphens, drawn as "-" where the line breaks and nowhere else.
        {weekly, 110, RichBreaks::Hyphens, "Wochen-|heraus-|forderung", true, false},
        {weekly, 143, RichBreaks::Hyphens, "Wochenheraus-|forderung", true, false},
        {weekly, 0, RichBreaks::Hyphens, "Wochenherausforderung", false, false},
        {"Guarda" + kShy + "bosques", 200, RichBreaks::Hyphens, "Guardabosques", false, false},
        // A line is filled up to the last hyphenation point that fits, as fewer lines fit more often.
        {"ab Guarda" + kShy + "bosques", 150, RichBreaks::Hyphens, "ab Guarda-|bosques", true, false},
        // After a hyphen between letters, which stays as it is.
        {"Gratis-Skarabäen", 100, RichBreaks::Hyphens, "Gratis-|Skarabäen", true, false},
        // Never after a minus sign or between digits.
        {"x -15", 30, RichBreaks::Hyphens, "x|-15", false, false},
        {"x -15", 30, RichBreaks::Anywhere, "x|-1|5", false, true},
        // Anywhere: the hyphenation points first, then code points where a part is still too long.
        {weekly, 110, RichBreaks::Anywhere, "Wochen-|heraus-|forderung", true, false},
        // A part that fits a line but not with its hyphen keeps it, a hyphen too wide, as the label sees.
        {weekly, 66, RichBreaks::Anywhere, "Wochen-|heraus-|forder|ung", true, true},
        {"abcdefgh", 33, RichBreaks::Anywhere, "abc|def|gh", false, true},
    };
    for (const Case& c : cases) {
        const RichLayout l = Lay(c.text, c.maxWidth, true, 0, c.breaks);
        EXPECT_EQ(Lines(l), c.want) << c.text << " @" << c.maxWidth;
        EXPECT_EQ(l.hyphenated, c.hyphenated) << c.text << " @" << c.maxWidth;
        EXPECT_EQ(l.splitWord, c.split) << c.text << " @" << c.maxWidth;
    }
    // The hyphen drawn at a break is measured: "Wochen-" is 7 code points wide.
    EXPECT_FLOAT_EQ(Lay(weekly, 110, true, 0, RichBreaks::Hyphens).lines[0].width, 77);
}

TEST(RichTextLayoutTest, HyphenationPointsAndSoftHyphensAreFound) {
    EXPECT_TRUE(HasHyphenationPoint("Guarda" + kShy + "bosques"));
    EXPECT_TRUE(HasHyphenationPoint("Gratis-Skarabäen"));
    EXPECT_FALSE(HasHyphenationPoint("-15 <sprite name=stone> x-2"));
    EXPECT_FALSE(HasHyphenationPoint("Überspringen"));
    EXPECT_EQ(WithoutSoftHyphens("Wochen" + kShy + "heraus" + kShy + "forderung"), "Wochenherausforderung");
    EXPECT_EQ(WithoutSoftHyphens("plain"), "plain");
    // A soft hyphen is not measured: it is drawn only at a break, as the "-" written there.
    ApproxTextMeasurer m;
    EXPECT_FLOAT_EQ(m.Width("ab" + kShy + "cd", Style20()), 44);
}
