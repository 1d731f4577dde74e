// Images, buttons and dropdowns, and the UI renderer's walk of the tree: what they draw (through the
// recording renderer) and how they behave when driven through the engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "support/RecordingRenderer.h"
#include "support/WidgetFixture.h"

using namespace engine;
using Kind = RecordingRenderer::Kind;
using testsupport::ExpectRect;
using testsupport::MakeSprite;

namespace {

// Checks widgets by building a small tree under the fixture's canvas, drawing it and comparing the
// calls the recorder kept. Widgets are placed by their centre relative to their parent, with y
// growing downwards, while recorded bounds are canvas coordinates from the top left, the canvas
// centre being (270, 480). A recording holds one Draw, so calls must be fetched again after the
// next one. Draw runs no logic; where a test needs a frame of it, it calls engine.Step. Taps take
// positions relative to the canvas centre.
class WidgetTest : public testsupport::WidgetFixture {};

// --- Image ---

TEST_F(WidgetTest, FillAmountCutsTheRectAndTheSpriteFromTheLeft) {
    struct Case {
        float fill;
        float width;  // drawn width in canvas units, 0 = nothing drawn
    };
    // Fills outside 0 to 1 are clamped: 1.5 draws the full 200 units and -1 draws nothing, just as
    // 0 does.
    const Case cases[] = {{1, 200}, {0.5f, 100}, {0.25f, 50}, {0, 0}, {1.5f, 200}, {-1, 0}};
    Image* flat = Make<Image>("Flat", canvas, {0, -100}, {200, 50});
    flat->color = Color::Hex(0x336699);
    Image* sprite = Make<Image>("Bar", canvas, {0, 100}, {200, 50});
    sprite->sprite = MakeSprite("bar", 20, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        flat->fillAmount = c.fill;
        sprite->fillAmount = c.fill;
        Draw();
        auto rects = rec.Of(Kind::Rect);
        auto sprites = rec.Of(Kind::Sprite);
        if (c.width == 0) {
            EXPECT_TRUE(rects.empty());
            EXPECT_TRUE(sprites.empty());
            continue;
        }
        ASSERT_EQ(rects.size(), 1u);
        ASSERT_EQ(sprites.size(), 1u);
        // The left edge stays at 270 - 100 = 170 whatever the fill; only the width follows it. The
        // top is 480 - 100 - 25 = 355.
        ExpectRect(rects[0]->bounds, {170, 480 - 125, c.width, 50});
        EXPECT_EQ(rects[0]->color, Color::Hex(0x336699));
        ExpectRect(sprites[0]->bounds, {170, 480 + 75, c.width, 50});
        // The sprite is cut, not squeezed: at fill 0.25 the width is 50 and the uv width is 50 /
        // 200 = 0.25.
        ExpectRect(sprites[0]->uv, {0, 0, c.width / 200, 1});
    }
}

TEST_F(WidgetTest, SlicedSpriteKeepsItsBordersAtWholePixelMultiples) {
    // 12 x 12 pixels with 4-pixel borders, drawn at 3 units per pixel: 12-unit borders.
    Image* panel = Make<Image>("Panel", canvas, {0, 0}, {200, 60});
    panel->sprite = MakeSprite("panel", 12, 12, 4);
    Draw();
    auto patches = rec.Of(Kind::Sprite);
    // Patches come row by row, so index 1 is the top edge and 4 the centre. The centre is 200 - 2
    // * 12 = 176 wide and 60 - 2 * 12 = 36 high.
    ASSERT_EQ(patches.size(), 9u);
    const float left = 170, top = 450;
    ExpectRect(patches[0]->bounds, {left, top, 12, 12});  // top-left corner
    ExpectRect(patches[0]->uv, {0, 0, 4 / 12.f, 4 / 12.f});
    ExpectRect(patches[4]->bounds, {left + 12, top + 12, 176, 36});  // the stretched middle
    ExpectRect(patches[4]->uv, {4 / 12.f, 4 / 12.f, 4 / 12.f, 4 / 12.f});
    ExpectRect(patches[8]->bounds, {left + 188, top + 48, 12, 12});  // bottom-right corner

    // Half filled: the left column and 88 of the middle's 176 units.
    panel->fillAmount = 0.5f;
    Draw();
    patches = rec.Of(Kind::Sprite);
    // The fill cuts the whole panel at 100 units, not each patch by half, so the right column is
    // gone and 3 rows of 2 patches remain.
    ASSERT_EQ(patches.size(), 6u);
    ExpectRect(patches[1]->bounds, {left + 12, top, 88, 12});
    // 88 of 176 units is half of the middle column, so half of its source pixels are used and the
    // texture keeps its scale.
    EXPECT_NEAR(patches[1]->uv.w, 4 / 12.f * 0.5f, 1e-5f);

    // Too small for its borders: they shrink together.
    panel->fillAmount = 1;
    panel->size = {12, 60};
    Draw();
    patches = rec.Of(Kind::Sprite);
    ASSERT_EQ(patches.size(), 6u);  // no middle column left
    // Two 12-unit borders need 24 units but the panel has 12, so each is halved to 6.
    EXPECT_NEAR(patches[0]->bounds.w, 6, 1e-4f);

    // A border is its 4 source pixels times borderScale, so a scale of 1 gives 4 units.
    panel->borderScale = 1;
    panel->size = {200, 60};
    Draw();
    EXPECT_NEAR(rec.Of(Kind::Sprite)[0]->bounds.w, 4, 1e-4f);
}

TEST_F(WidgetTest, PreserveAspectFitsTheSpriteInside) {
    struct Case {
        Vec2 size;
        Rect expected;  // relative to the widget's centre
    };
    // The sprite is 2:1. In 100 x 100 the width limits it (scale 5, giving 100 x 50); in 100 x 20
    // the height does (scale 2, giving 40 x 20). Both stay centred.
    const Case cases[] = {{{100, 100}, {-50, -25, 100, 50}}, {{100, 20}, {-20, -10, 40, 20}}};
    Image* icon = Make<Image>("Icon", canvas, {0, 0}, {100, 100});
    icon->sprite = MakeSprite("wide", 20, 10);
    icon->preserveAspect = true;
    for (const Case& c : cases) {
        icon->size = c.size;
        Draw();
        auto s = rec.Of(Kind::Sprite);
        ASSERT_EQ(s.size(), 1u);
        ExpectRect(s[0]->bounds, {kCx + c.expected.x, kCy + c.expected.y, c.expected.w, c.expected.h});
    }
    icon->preserveAspect = false;
    Draw();
    // The size is still the last case's 100 x 20, which the sprite now fills completely, stretched
    // out of its own proportions.
    ExpectRect(rec.Of(Kind::Sprite)[0]->bounds, {kCx - 50, kCy - 10, 100, 20});
}

TEST_F(WidgetTest, ButtonTintsItsTargetGraphicByState) {
    Button* b = Make<Button>("Build", canvas, {0, 0}, {100, 50});
    Image* bg = b->gameObject->AddComponent<Image>();
    // The button and the image sit on one object, but each widget has a size of its own, so the
    // image has to be given the button's.
    bg->size = b->size;
    bg->color = Color::Hex(0x808080);
    b->targetGraphic = bg;
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->disabledColor = {1, 1, 1, 0.5f};
    engine.Step(1 / 60.f);

    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, Color::Hex(0x808080));
    Down({0, 0});
    Draw();
    // The tint multiplies the graphic's own colour. The extra parentheses keep the commas inside
    // the braces from splitting the macro's argument.
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, (Color::Hex(0x808080) * Color{0.5f, 0.5f, 0.5f, 1}));
    Up({0, 0});
    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, Color::Hex(0x808080));
    b->interactable = false;
    engine.Step(1 / 60.f);
    Draw();
    // The disabled colour is white at alpha 0.5, so the product is the same grey at half alpha.
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, (Color::Hex(0x808080, 0.5f)));
    // The authored colour is untouched.
    EXPECT_EQ(bg->color, Color::Hex(0x808080));
}

// The tint is written before anything is drawn, so a graphic drawn before its button (on a parent)
// shows the button's state in the same frame, with no frame of logic in between.
TEST_F(WidgetTest, ButtonTintsATargetDrawnBeforeItInTheSameFrame) {
    Image* panel = Make<Image>("Panel", canvas, {0, 0}, {100, 50});
    panel->color = Color::Hex(0x808080);
    Button* b = Make<Button>("Build", panel->gameObject, {0, 0}, {100, 50});
    b->targetGraphic = panel;
    b->disabledColor = {1, 1, 1, 0.5f};
    engine.Step(1 / 60.f);
    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, Color::Hex(0x808080));
    b->interactable = false;
    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, Color::Hex(0x808080, 0.5f));
}

TEST_F(WidgetTest, ButtonOutlivesItsTargetGraphic) {
    Button* b = Make<Button>("Build", canvas, {0, 0}, {100, 50});
    Image* bg = Make<Image>("Background", b->gameObject, {0, 0}, {100, 50});
    b->targetGraphic = bg;
    engine.Step(1 / 60.f);
    // Only the graphic goes; the button stays and is then pressed and released with nothing left
    // to tint. The click must still arrive, and the reference must read as null instead of
    // pointing at the destroyed image.
    engine.DestroyImmediate(bg->gameObject);
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->targetGraphic, nullptr);
}

// --- UiRenderer ---

struct Probe : Widget {
    std::string tag;
    // Borrowed from the test and dereferenced without a check, so it must be set before the first
    // Draw.
    std::vector<std::string>* trace = nullptr;
    void Draw(DrawContext& ctx) override {
        trace->push_back(tag);
        // The rect leaves a recorded call for each drawn probe, which carries the clip in force at
        // that moment.
        ctx.renderer.FillRect(ctx.world, LocalRect(), Color::White());
    }
    void DrawAfterChildren(DrawContext&) override { trace->push_back(tag + "/after"); }
};

TEST_F(WidgetTest, RendererWalksTheTreeInOrderAndClipsChildren) {
    std::vector<std::string> trace;
    auto probe = [&](const std::string& tag, Object* parent, Vec2 pos, Vec2 size) {
        Probe* p = Make<Probe>(tag, parent, pos, size);
        p->tag = tag;
        p->trace = &trace;
        return p;
    };
    Probe* a = probe("A", canvas, {0, 0}, {100, 100});
    probe("A1", a->gameObject, {0, 0}, {10, 10});
    // A2 and A4 are left out in two different ways: here the object is inactive, while A4's object
    // stays active and only its component is disabled. Neither may appear in either pass.
    probe("A2", a->gameObject, {0, 0}, {10, 10})->gameObject->SetActive(false);
    Probe* clip = probe("A3", a->gameObject, {100, 0}, {50, 40});
    clip->clipsChildren = true;
    // At 200 units against A3's 50 this child overflows its parent, and its width tells its rect
    // from the others below.
    probe("A3a", clip->gameObject, {0, 0}, {200, 10});
    Probe* off = probe("A4", a->gameObject, {0, 0}, {10, 10});
    off->enabled = false;
    probe("B", canvas, {0, 0}, {10, 10});

    Draw();
    // Children draw after their parent and before its after-children pass.
    std::vector<std::string> ordered = {"A",         "A1",       "A1/after", "A3", "A3a",
                                        "A3a/after", "A3/after", "A/after",  "B",  "B/after"};
    EXPECT_EQ(trace, ordered);

    // Only A3's children are clipped, to A3's canvas box.
    auto rects = rec.Of(Kind::Rect);
    // One rect for each probe that draws: A, A1, A3, A3a and B.
    ASSERT_EQ(rects.size(), 5u);
    for (const auto* r : rects) {
        bool isChild = r->bounds.w == 200;
        EXPECT_EQ(r->clipped, isChild);
        // A3 is 50 x 40 and centred at (100, 0), so its box starts at 100 - 25 = 75 across and -20
        // down. Its own rect is unclipped, so the clip may begin only after its Draw.
        if (isChild) ExpectRect(r->clip, {kCx + 75, kCy - 20, 50, 40});
    }
    EXPECT_EQ(rec.Of(Kind::PushClip).size(), 1u);
    EXPECT_EQ(rec.Of(Kind::PopClip).size(), 1u);
    EXPECT_EQ(rec.ClipDepth(), 0u);
}

TEST_F(WidgetTest, RendererPassesTheWorldMatrix) {
    Object* turned = engine.CreateObject("Turned", canvas);
    // A positive quarter turn takes local +x to upwards on the canvas. The scale makes the 40 x 10
    // image 80 x 20 before it is stood on end.
    turned->transform.rotationZ = 90;
    turned->transform.localScale = {2, 2, 1};
    Image* img = Make<Image>("Img", turned, {50, 0}, {40, 10});
    (void)img;
    Draw();
    auto r = rec.Of(Kind::Rect);
    ASSERT_EQ(r.size(), 1u);
    // Local (50, 0) doubled and turned a quarter: 100 units above the centre, standing upright.
    ExpectRect(r[0]->bounds, {kCx - 10, kCy - 100 - 40, 20, 80});
}

// --- Dropdown ---

TEST_F(WidgetTest, DropdownValueListenersAndShowing) {
    auto* dd = Make<Dropdown>("Region", canvas, {0, 0}, {200, 40});
    std::vector<int> heard;
    dd->AddListener([&](int v) { heard.push_back(v); });
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded());  // nothing to show
    dd->options = {"Delta", "Memphis", "Thebes"};
    struct Case {
        int set, value;
        bool heard;
    };
    // The cases run in order on one dropdown, each starting from the value the last one left.
    // Values are clamped to 0..2: 9 becomes 2, which is already set, so the listener stays silent;
    // -3 becomes 0, a change, so it is called.
    const Case cases[] = {{2, 2, true}, {2, 2, false}, {9, 2, false}, {-3, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        heard.clear();
        dd->SetValue(c.set);
        EXPECT_EQ(dd->value, c.value);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
    }
    heard.clear();
    // The value is 1 at this point, so the listener is silent although the call sets a different
    // one.
    dd->SetValueWithoutNotify(0);
    EXPECT_TRUE(heard.empty());

    dd->Show();
    EXPECT_TRUE(dd->IsExpanded());
    dd->Hide();
    EXPECT_FALSE(dd->IsExpanded());
    dd->interactable = false;
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded());
    Tap({0, 0});
    EXPECT_FALSE(dd->IsExpanded());
    dd->interactable = true;
    dd->Show();
    dd->interactable = false;
    engine.Step(1 / 60.f);
    EXPECT_FALSE(dd->IsExpanded());  // locked while open: it folds
    EXPECT_EQ(dd->ListenerCount(), 1u);
    dd->RemoveAllListeners();
    EXPECT_EQ(dd->ListenerCount(), 0u);
}

TEST_F(WidgetTest, DropdownListDrawsLastAndUnclipped) {
    auto* viewport = Make<Image>("Viewport", canvas, {0, 0}, {300, 60});
    // The viewport is only 60 units high, so a list below the 40-unit box would be cut off under
    // its clip.
    viewport->clipsChildren = true;
    auto* dd = Make<Dropdown>("Region", viewport->gameObject, {0, 0}, {200, 40});
    dd->options = {"Delta", "Memphis"};
    // With Memphis chosen, Delta can appear only as a row, so finding its text means that the list
    // was drawn.
    dd->SetValueWithoutNotify(1);
    Make<Image>("Later", canvas, {0, 0}, {10, 10});
    Draw();
    EXPECT_NE(rec.FindText("Memphis"), nullptr);  // the caption
    EXPECT_EQ(rec.FindText("Delta"), nullptr);
    dd->Show();
    Draw();
    ASSERT_NE(rec.FindText("Delta"), nullptr);
    // The list comes after the later sibling and outside every clip.
    const RecordingRenderer::Call* delta = rec.FindText("Delta");
    // The found call lies inside rec.calls, so the pointer difference is its index, which is its
    // place in the drawing order.
    size_t deltaAt = static_cast<size_t>(delta - rec.calls.data());
    size_t laterAt = 0;
    for (size_t i = 0; i < rec.calls.size(); ++i)
        if (rec.calls[i].kind == Kind::Rect && rec.calls[i].bounds.w == 10) laterAt = i;
    EXPECT_GT(deltaAt, laterAt);
    EXPECT_FALSE(delta->clipped);
    EXPECT_GE(delta->bounds.y, kCy + 20);  // the first row, under the box
}

TEST_F(WidgetTest, DropdownUnfoldsUpwardsNearTheBottom) {
    auto* dd = Make<Dropdown>("Region", canvas, {0, 400}, {200, 40});  // box bottom at canvas y 900
    dd->options = {"a", "b", "c"};
    // Three rows of 40 below the box would reach 900 + 120 = 1020, past the canvas's end at 960,
    // so the list lies above. The rect is relative to the dropdown's centre.
    ExpectRect(dd->ListRect(), {-100, -20 - 120, 200, 120});
    dd->gameObject->transform.localPosition.y = 0;
    // From y 0 the list would end at 480 + 20 + 120 = 620, so it fits below. The rect follows the
    // current position at each call.
    ExpectRect(dd->ListRect(), {-100, 20, 200, 120});
    dd->gameObject->transform.localPosition.y = 400;
    dd->Show();
    // The list spans 260 to 380 from the canvas centre, with the rows in option order from the
    // top, so 280 is the middle of the first.
    Tap({0, 400 - 20 - 100});  // the first row, above the box
    EXPECT_EQ(dd->value, 0);
    EXPECT_FALSE(dd->IsExpanded());
    dd->Show();
    Tap({0, 400 - 20 - 20});  // the last row
    EXPECT_EQ(dd->value, 2);
}

}  // namespace
