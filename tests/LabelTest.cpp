// The label that draws rich text: alignment, centred lines, icons from the sprite library, colours,
// the cached layout, wrapping, auto-size and the preferred size.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"
#include "support/RecordingRenderer.h"

using namespace engine;

namespace {

// Measures exactly like its base class but counts the calls, so a test can tell a layout that was
// computed again from one served from the cache.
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

// The sides may differ in spite of the name; the banner test asks for 32 x 16.
Sprite Square(std::string name, int w = 16, int h = 16) {
    Sprite s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * h, 0xffffffffu);
    return s;
}

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The log is shared by all tests, so it is emptied here for the tests that count lines.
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
        // Old calls are dropped first, so a search after Draw finds only what the latest drawing
        // produced.
        renderer.Clear();
        DrawContext ctx{renderer, Affine2::Translate(270, 480), &sprites, 0};
        label->Draw(ctx);
    }

    Engine engine;
    // Both pointers are borrowed: the engine creates the object, and the object holds the label.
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
    // Centre is 170 + (200 - 44) / 2 = 248 and middle is 430 + (100 - 25) / 2 = 467.5. Right is
    // 170 + 200 - 44 = 326 and bottom is 430 + 100 - 25 = 505.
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
    // "ab" is 22 wide, so it starts at 170 + (200 - 22) / 2 = 259, and one line of 25 further
    // down, at 455.
    EXPECT_FLOAT_EQ(renderer.FindText("ab")->bounds.x, 259);
    EXPECT_FLOAT_EQ(renderer.FindText("ab")->bounds.y, 455);
}

TEST_F(LabelTest, DrawsIconsFromTheSpriteLibrary) {
    label->text = "5 <sprite name=\"wood\">";
    label->style.color = {1, 1, 1, 0.5f};
    Draw();
    const auto* icon = renderer.FindSprite("wood");
    ASSERT_NE(icon, nullptr);
    const float gap = 25 * kRichIconGap;
    // "5 " takes 22, then comes the gap before the icon. The icon is a square as high as the line,
    // 25.
    EXPECT_EQ(icon->bounds, (Rect{170 + 22 + gap, 430, 25, 25}));
    EXPECT_EQ(icon->uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(icon->color, (Color{1, 1, 1, 0.5f}));  // icons keep their colours, fade with the text
    EXPECT_FALSE(Log::Contains("wood"));
}

TEST_F(LabelTest, KeepsTheShapeOfIconsThatAreNotSquare) {
    sprites.Add(Square("banner", 32, 16));
    label->text = "<sprite name=banner>";
    Draw();
    const auto* icon = renderer.FindSprite("banner");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->bounds.w, 25);
    // The 32 x 16 picture is scaled to the 25 wide box, which gives a height of 12.5. The other
    // 12.5 is split evenly above and below, 6.25 each.
    EXPECT_FLOAT_EQ(icon->bounds.h, 12.5f);
    EXPECT_FLOAT_EQ(icon->bounds.y, 430 + 6.25f);
}

TEST_F(LabelTest, MissingIconLeavesAGapAndIsLoggedOncePerName) {
    label->text = "<sprite name=\"nosuch\">x <sprite name=\"nosuch\"> <sprite name=\"other\">";
    Draw();
    // The second drawing shows that a name is not logged again on later frames, on top of the
    // repeat within the text.
    Draw();
    EXPECT_TRUE(renderer.Of(RecordingRenderer::Kind::Sprite).empty());
    EXPECT_EQ(Log::Count("\"nosuch\""), 1u);
    EXPECT_EQ(Log::Count("\"other\""), 1u);
    const auto* x = renderer.FindText("x ");
    ASSERT_NE(x, nullptr);
    // The missing icon still takes its width of 25 and a gap on both sides, so the text after it
    // does not move.
    EXPECT_FLOAT_EQ(x->bounds.x, 170 + 25 * (1 + 2 * kRichIconGap));

    // No library at all: the same, without a crash.
    renderer.Clear();
    DrawContext ctx{renderer, Affine2::Translate(270, 480), nullptr, 0};
    label->Draw(ctx);
    EXPECT_NE(renderer.FindText("x "), nullptr);
}

TEST_F(LabelTest, ColourTracksTheStyleAndTagsKeepTheirs) {
    label->text = "a<color=#00ff00>b</color>";
    label->style.color = Color::Hex(0xc75533);
    Draw();
    ASSERT_NE(renderer.FindText("a"), nullptr);
    EXPECT_EQ(renderer.FindText("a")->color, Color::Hex(0xc75533));
    EXPECT_EQ(renderer.FindText("b")->color, Color::Hex(0x00ff00));

    label->style.color = {1, 1, 1, 0.25f};  // a fade
    Draw();
    EXPECT_EQ(renderer.FindText("a")->color, (Color{1, 1, 1, 0.25f}));
    // The tag keeps its green but takes the alpha of the style, so coloured words fade with the
    // rest.
    EXPECT_EQ(renderer.FindText("b")->color, (Color{0, 1, 0, 0.25f}));
}

TEST_F(LabelTest, CachesTheLayoutUntilSomethingThatMattersChanges) {
    CountingMeasurer m;
    label->text = "some words to lay out";
    label->Layout(m);
    EXPECT_GT(m.calls, 0);

    m.calls = 0;
    // Neither a repeated call nor a new colour or alignment may measure again, as none of them
    // changes line breaks or sizes.
    label->Layout(m);
    label->style.color = Color::Black();
    label->align = Label::Align::Right;
    label->Layout(m);
    EXPECT_EQ(m.calls, 0);

    // The changes add up from one entry to the next, so each is tested on top of the earlier ones.
    // The smallest size is changed while auto-size is already on.
    const std::function<void()> changes[] = {
        [&] { label->text = "other words"; }, [&] { label->style.size = 18; },
        [&] { label->style.bold = true; },    [&] { label->style.face = FontFace::Pixel; },
        [&] { label->size = {150, 100}; },    [&] { label->wrap = false; },
        [&] { label->lineSpacing = 3; },      [&] { label->autoSize = true; },
        [&] { label->minSize = 5; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        // Reset for each entry, so calls made for an earlier change cannot hide a missed one.
        m.calls = 0;
        label->Layout(m);
        EXPECT_GT(m.calls, 0) << "change " << i;
    }
}

TEST_F(LabelTest, WrapsAtItsWidth) {
    // "hello world" is 11 x 11 = 121 wide and breaks at 60, while "hello" alone is 55 and fits.
    label->size = {60, 100};
    label->text = "hello world";
    Draw();
    EXPECT_NE(renderer.FindText("hello"), nullptr);
    EXPECT_NE(renderer.FindText("world"), nullptr);
    label->wrap = false;
    Draw();
    EXPECT_NE(renderer.FindText("hello world"), nullptr);
}

TEST_F(LabelTest, AutoSizeShrinksStepByStepUntilTheTextFits) {
    ApproxTextMeasurer m;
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
    // At 16 the text is 123.2 wide and wraps into two lines, 40 high in a box of 30, yet the size
    // stops there.
    EXPECT_FLOAT_EQ(label->fittedSize(), 16);

    // Text that fits keeps the style's size.
    label->text = "ab";
    label->Layout(m);
    EXPECT_FLOAT_EQ(label->fittedSize(), 24);

    // Sizes from tags shrink along with it.
    label->minSize = 8;
    // At full size this is 8 x 26.4 = 211.2 wide, over twice the box, so it can fit only if the
    // tag's 48 shrinks with the base size.
    label->text = "<size=48>aaaaaaaa</size>";
    const RichLayout& tagged = label->Layout(m);
    EXPECT_LT(label->fittedSize(), 24);
    EXPECT_LE(tagged.width, 100);
    EXPECT_LE(tagged.height, 30);
}

TEST_F(LabelTest, ShrinksBeforeItBreaksAWordAndBreaksAtHyphensBeforeAnywhere) {
    ApproxTextMeasurer m;
    label->size = {100, 60};
    label->style.size = 24;
    label->autoSize = true;
    label->minSize = 14;

    // At 24 "Überspringen" would fill two lines split inside the word; it shrinks onto one instead.
    label->text = "Überspringen";
    const RichLayout& skip = label->Layout(m);
    EXPECT_FLOAT_EQ(label->fittedSize(), 15);  // 12 code points of 8.25
    EXPECT_EQ(skip.lines.size(), 1u);
    EXPECT_FALSE(skip.splitWord);

    // Too long for a line even at the floor: it breaks at its soft hyphens, at the largest size that
    // lets it (three lines of 20 at 16).
    label->text = "Wochen\u00ADheraus\u00ADforderung";
    const RichLayout& weekly = label->Layout(m);
    EXPECT_FLOAT_EQ(label->fittedSize(), 16);
    EXPECT_TRUE(weekly.hyphenated);
    EXPECT_FALSE(weekly.splitWord);
    EXPECT_LE(weekly.height, 60);

    // Without a hyphenation point nothing fits: drawn at the floor, split where it must, and said so.
    label->size = {30, 30};
    label->text = "abcdefghijklmnop";
    const RichLayout& split = label->Layout(m);
    EXPECT_FLOAT_EQ(label->fittedSize(), 14);
    EXPECT_TRUE(split.splitWord);

    // A label that keeps its size splits a word only when nothing else fits on the line.
    label->autoSize = false;
    label->size = {100, 100};
    label->text = "ab Guarda\u00ADbosques";
    EXPECT_FALSE(label->Layout(m).splitWord);
}

TEST_F(LabelTest, IsMeasuredAtTheSizeItIsDrawnInsideAScaledParent) {
    struct Sizes : ApproxTextMeasurer {
        std::vector<float> asked;
        float Width(std::string_view utf8, const TextStyle& style) override {
            asked.push_back(style.size);
            return ApproxTextMeasurer::Width(utf8, style);
        }
    } m;
    // Seven units of a slide drawn three times larger: 21 on the canvas.
    label->style.size = 7;
    label->measureScale = 3;
    label->text = "abc";
    const RichLayout& l = label->Layout(m);
    ASSERT_FALSE(m.asked.empty());
    for (float size : m.asked)
        EXPECT_FLOAT_EQ(size, 21);
    EXPECT_FLOAT_EQ(l.width, 3 * 7 * 0.55f);  // back in the label's own units
    // A change of scale lays it out again.
    m.asked.clear();
    label->measureScale = 2;
    label->Layout(m);
    EXPECT_FALSE(m.asked.empty());
}

TEST_F(LabelTest, DrawsAtTheFittedSize) {
    label->size = {100, 30};
    label->style.size = 24;
    label->text = "aaaa bbbb cccc";
    label->autoSize = true;
    label->minSize = 8;
    Draw();
    const auto* call = renderer.FindText("aaaa bbbb cccc");
    ASSERT_NE(call, nullptr);
    // The search for the whole text also shows that it was drawn as one line, as it fits at 12.
    EXPECT_FLOAT_EQ(call->style.size, 12);
}

TEST_F(LabelTest, PreferredSize) {
    ApproxTextMeasurer m;
    label->text = "abc\nabcdef";
    // The longest line sets the width, 6 x 11 = 66, and two lines of 25 make the height.
    EXPECT_EQ(label->PreferredSize(m), (Vec2{66, 50}));
    label->text = "abc def";
    EXPECT_EQ(label->PreferredSize(m), (Vec2{77, 25}));
    // The limit of 40 splits the text into two words. The result is the 33 they really use, not
    // the limit.
    EXPECT_EQ(label->PreferredSize(m, 40), (Vec2{33, 50}));
    label->wrap = false;
    // Without wrapping the limit has no effect, so the size is again that of the single line.
    EXPECT_EQ(label->PreferredSize(m, 40), (Vec2{77, 25}));
    label->text = "";
    // Empty text has no height either, not even that of one line.
    EXPECT_EQ(label->PreferredSize(m), (Vec2{0, 0}));
}
