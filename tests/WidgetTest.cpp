// The widgets themselves: what they draw (through the recording renderer) and how their values,
// listeners and focus behave when driven through the engine's input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "support/RecordingRenderer.h"

using namespace engine;
using Kind = RecordingRenderer::Kind;

namespace {

constexpr float kCx = 270, kCy = 480;

SpritePtr MakeSprite(std::string name, int w, int h, int border = 0) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->pixels.assign(static_cast<size_t>(w) * h, 0xffffffffu);
    s->borderL = s->borderT = s->borderR = s->borderB = border;
    return s;
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

class WidgetTest : public ::testing::Test {
  protected:
    Engine engine{1};
    EventSystem events{engine};
    RecordingRenderer rec;
    UiRenderer ui;
    Object* canvas = nullptr;

    void SetUp() override {
        engine.SetInputHandler(&events);
        canvas = engine.CreateObject("Canvas");
        canvas->transform.localPosition = {kCx, kCy, 0};
    }

    template <class T>
    T* Make(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = engine.CreateObject(name, parent);
        o->transform.localPosition = {pos.x, pos.y, 0};
        T* w = o->AddComponent<T>();
        w->size = size;
        return w;
    }
    void Draw() {
        rec.Clear();
        ui.Draw(engine, rec, nullptr);
    }
    static Vec2 At(Vec2 p) { return {kCx + p.x, kCy + p.y}; }
    void Send(InputEvent e) {
        engine.PushInput(std::move(e));
        engine.Step(1 / 60.f);
    }
    void Down(Vec2 p) { Send(InputEvent::Down(At(p).x, At(p).y)); }
    void Move(Vec2 p) { Send(InputEvent::Move(At(p).x, At(p).y)); }
    void Up(Vec2 p) { Send(InputEvent::Up(At(p).x, At(p).y)); }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Type(const std::string& s) { Send(InputEvent::TextTyped(s)); }
    void Key_(Key k) { Send(InputEvent::KeyPress(k)); }
};

// --- Image ---

TEST_F(WidgetTest, FillAmountCutsTheRectAndTheSpriteFromTheLeft) {
    struct Case {
        float fill;
        float width;  // drawn width in canvas units, 0 = nothing drawn
    };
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
        ExpectRect(rects[0]->bounds, {170, 480 - 125, c.width, 50});
        EXPECT_EQ(rects[0]->color, Color::Hex(0x336699));
        ExpectRect(sprites[0]->bounds, {170, 480 + 75, c.width, 50});
        ExpectRect(sprites[0]->uv, {0, 0, c.width / 200, 1});
    }
}

TEST_F(WidgetTest, SlicedSpriteKeepsItsBordersAtWholePixelMultiples) {
    // 12 x 12 pixels with 4-pixel borders, drawn at 3 units per pixel: 12-unit borders.
    Image* panel = Make<Image>("Panel", canvas, {0, 0}, {200, 60});
    panel->sprite = MakeSprite("panel", 12, 12, 4);
    Draw();
    auto patches = rec.Of(Kind::Sprite);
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
    ASSERT_EQ(patches.size(), 6u);
    ExpectRect(patches[1]->bounds, {left + 12, top, 88, 12});
    EXPECT_NEAR(patches[1]->uv.w, 4 / 12.f * 0.5f, 1e-5f);

    // Too small for its borders: they shrink together.
    panel->fillAmount = 1;
    panel->size = {12, 60};
    Draw();
    patches = rec.Of(Kind::Sprite);
    ASSERT_EQ(patches.size(), 6u);  // no middle column left
    EXPECT_NEAR(patches[0]->bounds.w, 6, 1e-4f);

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
    ExpectRect(rec.Of(Kind::Sprite)[0]->bounds, {kCx - 50, kCy - 10, 100, 20});
}

TEST_F(WidgetTest, ButtonTintsItsTargetGraphicByState) {
    Button* b = Make<Button>("Build", canvas, {0, 0}, {100, 50});
    Image* bg = b->gameObject->AddComponent<Image>();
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
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, (Color::Hex(0x808080) * Color{0.5f, 0.5f, 0.5f, 1}));
    Up({0, 0});
    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, Color::Hex(0x808080));
    b->interactable = false;
    engine.Step(1 / 60.f);
    Draw();
    EXPECT_EQ(rec.Of(Kind::Rect)[0]->color, (Color::Hex(0x808080, 0.5f)));
    // The authored colour is untouched.
    EXPECT_EQ(bg->color, Color::Hex(0x808080));
}

TEST_F(WidgetTest, ButtonOutlivesItsTargetGraphic) {
    Button* b = Make<Button>("Build", canvas, {0, 0}, {100, 50});
    Image* bg = Make<Image>("Background", b->gameObject, {0, 0}, {100, 50});
    b->targetGraphic = bg;
    engine.Step(1 / 60.f);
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
    std::vector<std::string>* trace = nullptr;
    void Draw(DrawContext& ctx) override {
        trace->push_back(tag);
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
    probe("A2", a->gameObject, {0, 0}, {10, 10})->gameObject->SetActive(false);
    Probe* clip = probe("A3", a->gameObject, {100, 0}, {50, 40});
    clip->clipsChildren = true;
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
    ASSERT_EQ(rects.size(), 5u);
    for (const auto* r : rects) {
        bool isChild = r->bounds.w == 200;
        EXPECT_EQ(r->clipped, isChild);
        if (isChild) ExpectRect(r->clip, {kCx + 75, kCy - 20, 50, 40});
    }
    EXPECT_EQ(rec.Of(Kind::PushClip).size(), 1u);
    EXPECT_EQ(rec.Of(Kind::PopClip).size(), 1u);
    EXPECT_EQ(rec.ClipDepth(), 0u);
}

TEST_F(WidgetTest, RendererPassesTheWorldMatrix) {
    Object* turned = engine.CreateObject("Turned", canvas);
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

// --- Slider ---

class SliderTest : public WidgetTest {
  protected:
    Slider* slider = nullptr;
    std::vector<float> heard;
    int releases = 0;
    void SetUp() override {
        WidgetTest::SetUp();
        slider = Make<Slider>("Music", canvas, {0, 0}, {200, 40});  // x -100..100
        slider->AddListener([this](float v) { heard.push_back(v); });
        slider->onRelease = [this] { ++releases; };
    }
};

TEST_F(SliderTest, DraggingSetsTheValueAlongItsWidthClamped) {
    Down({0, 0});
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    Move({50, 0});
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    Move({50, 30});  // off the bar vertically still follows x
    Move({400, 0});
    EXPECT_FLOAT_EQ(slider->value, 1);
    Move({500, 0});  // no change, no call
    Move({-400, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
    Up({-400, 0});
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.75f, 1, 0}));
    EXPECT_EQ(releases, 1);
    // Moves after the release change nothing.
    Move({0, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    struct Case {
        float set;
        float value;
        bool heard;
    };
    const Case cases[] = {
        {0.3f, 0.3f, true}, {0.3f, 0.3f, false}, {2, 1, true}, {5, 1, false}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        heard.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.value);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
    }
    heard.clear();
    slider->SetValueWithoutNotify(0.8f);
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    EXPECT_TRUE(heard.empty());
    slider->RemoveAllListeners();
    EXPECT_EQ(slider->ListenerCount(), 0u);
    slider->SetValue(0.1f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    Down({50, 0});
    Move({90, 0});
    Up({90, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(releases, 0);
}

TEST_F(SliderTest, DrawsTrackFillAndHandle) {
    slider->SetValueWithoutNotify(0.25f);
    slider->trackHeight = 10;
    slider->handleSize = {20, 30};
    Draw();
    auto r = rec.Of(Kind::Rect);
    ASSERT_EQ(r.size(), 3u);
    ExpectRect(r[0]->bounds, {kCx - 100, kCy - 5, 200, 10});
    EXPECT_EQ(r[0]->color, slider->trackColor);
    ExpectRect(r[1]->bounds, {kCx - 100, kCy - 5, 50, 10});
    EXPECT_EQ(r[1]->color, slider->fillColor);
    ExpectRect(r[2]->bounds, {kCx - 50 - 10, kCy - 15, 20, 30});
    slider->fillSprite = MakeSprite("fill", 8, 4);
    Draw();
    ASSERT_NE(rec.FindSprite("fill"), nullptr);
    EXPECT_NEAR(rec.FindSprite("fill")->uv.w, 0.25f, 1e-5f);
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
    const Case cases[] = {{2, 2, true}, {2, 2, false}, {9, 2, false}, {-3, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        heard.clear();
        dd->SetValue(c.set);
        EXPECT_EQ(dd->value, c.value);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
    }
    heard.clear();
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
    viewport->clipsChildren = true;
    auto* dd = Make<Dropdown>("Region", viewport->gameObject, {0, 0}, {200, 40});
    dd->options = {"Delta", "Memphis"};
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
    ExpectRect(dd->ListRect(), {-100, -20 - 120, 200, 120});
    dd->gameObject->transform.localPosition.y = 0;
    ExpectRect(dd->ListRect(), {-100, 20, 200, 120});
    dd->gameObject->transform.localPosition.y = 400;
    dd->Show();
    Tap({0, 400 - 20 - 100});  // the first row, above the box
    EXPECT_EQ(dd->value, 0);
    EXPECT_FALSE(dd->IsExpanded());
    dd->Show();
    Tap({0, 400 - 20 - 20});  // the last row
    EXPECT_EQ(dd->value, 2);
}

// --- TextInput ---

class TextInputTest : public WidgetTest {
  protected:
    TextInput* input = nullptr;
    std::vector<std::string> changes, ends;
    void SetUp() override {
        WidgetTest::SetUp();
        input = Make<TextInput>("Name", canvas, {0, 0}, {300, 50});
        input->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        input->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
};

TEST_F(TextInputTest, TypingCountsCodePointsInAnyScript) {
    struct Case {
        const char* name;
        int limit;
        std::vector<std::string> typed;
        int backspaces;
        std::string text;
        int length;
    };
    const Case cases[] = {
        {"english", 0, {"Ramesses"}, 0, "Ramesses", 8},
        {"czech", 0, {"Příliš ", "žluťoučký"}, 0, "Příliš žluťoučký", 16},
        {"russian within a limit", 5, {"Привет мир"}, 0, "Приве", 5},
        {"czech at the limit across events", 4, {"Žl", "uťo", "u"}, 0, "Žluť", 4},
        {"backspace removes whole letters", 0, {"Žluť"}, 1, "Žlu", 3},
        {"backspace on russian", 0, {"Мир"}, 2, "М", 1},
        {"backspace past the start", 0, {"ы"}, 3, "", 0},
        {"typing past the limit", 3, {"abc", "d"}, 0, "abc", 3},
        {"control characters and broken bytes dropped", 0, {"a\nb\t\xff", "\xc3", "\xd0\x96"}, 0, "abЖ", 3},
        {"a hieroglyph is one code point", 2, {"\xF0\x93\x80\x80x", "y"}, 0, "\xF0\x93\x80\x80x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->SetTextWithoutNotify("");
        input->characterLimit = c.limit;
        Tap({0, 0});
        ASSERT_TRUE(input->isFocused());
        for (const std::string& t : c.typed)
            Type(t);
        for (int i = 0; i < c.backspaces; ++i)
            Key_(Key::Backspace);
        EXPECT_EQ(input->text, c.text);
        EXPECT_EQ(input->Length(), c.length);
        EXPECT_EQ(input->caret(), c.length);
        Key_(Key::Enter);
        EXPECT_FALSE(input->isFocused());
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(ends.back(), c.text);
    }
}

TEST_F(TextInputTest, ValueChangesAndEditingKeys) {
    Type("x");  // not focused yet
    EXPECT_EQ(input->text, "");
    EXPECT_TRUE(changes.empty());

    Tap({0, 0});
    Type("Ptah");
    Key_(Key::Left);
    Key_(Key::Left);
    Key_(Key::Left);
    Type("ř");
    EXPECT_EQ(input->text, "Přtah");
    Key_(Key::Backspace);
    EXPECT_EQ(input->text, "Ptah");
    for (int i = 0; i < 4; ++i)
        Key_(Key::Right);  // the last one is already at the end
    Key_(Key::Backspace);
    EXPECT_EQ(input->text, "Pta");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ptah", "Přtah", "Ptah", "Pta"}));
    Type("\n");  // nothing typed, nothing heard
    EXPECT_EQ(changes.size(), 4u);
    Key_(Key::Back);  // the back key ends editing too
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Pta"});
    Key_(Key::Enter);  // not editing: no second end
    EXPECT_EQ(ends.size(), 1u);

    input->characterLimit = 2;
    input->SetText("Амон");
    EXPECT_EQ(input->text, "Ам");
    EXPECT_EQ(changes.back(), "Ам");

    input->interactable = false;
    Tap({0, 0});
    EXPECT_FALSE(input->isFocused());
    EXPECT_FALSE(input->Focus());
}

TEST_F(TextInputTest, CaretBlinksOnUnscaledTime) {
    engine.time.timeScale = 0;  // the in-game menu is open
    auto caretShown = [&] {
        Draw();
        for (const auto* r : rec.Of(Kind::Rect))
            if (r->bounds.w == input->caretWidth) return true;
        return false;
    };
    EXPECT_FALSE(caretShown());
    Tap({0, 0});
    EXPECT_TRUE(caretShown());
    engine.Advance(0.3);
    EXPECT_TRUE(caretShown());
    engine.Advance(0.3);
    EXPECT_FALSE(caretShown());
    engine.Advance(0.5);
    EXPECT_TRUE(caretShown());
    // Typing shows it again at once.
    engine.Advance(0.45);
    EXPECT_FALSE(caretShown());
    Type("a");
    EXPECT_TRUE(caretShown());
    Key_(Key::Enter);
    EXPECT_FALSE(caretShown());
}

TEST_F(TextInputTest, DrawsPlaceholderOrTextInsideItsBox) {
    input->placeholder = "Your name";
    input->padding = 10;
    Draw();
    const auto* ph = rec.FindText("Your name");
    ASSERT_NE(ph, nullptr);
    EXPECT_EQ(ph->color, input->placeholderColor);
    EXPECT_TRUE(ph->clipped);
    ExpectRect(ph->clip, {kCx - 140, kCy - 25, 280, 50});
    EXPECT_NEAR(ph->bounds.x, kCx - 140, 1e-3f);

    input->SetTextWithoutNotify("Nefertari");
    Draw();
    EXPECT_EQ(rec.FindText("Your name"), nullptr);
    ASSERT_NE(rec.FindText("Nefertari"), nullptr);
    EXPECT_EQ(rec.FindText("Nefertari")->color, input->textStyle.color);

    // Longer than the box while editing: the end stays in view.
    input->SetTextWithoutNotify(std::string(40, 'm'));
    Tap({0, 0});
    Draw();
    const auto* t = rec.FindText(std::string(40, 'm'));
    ASSERT_NE(t, nullptr);
    EXPECT_LT(t->bounds.x, kCx - 140);
    EXPECT_NEAR(t->bounds.x + t->bounds.w, kCx + 140 - input->caretWidth, 1e-2f);
}

// --- ScrollView ---

class ScrollViewTest : public WidgetTest {
  protected:
    ScrollView* view = nullptr;
    Object* content = nullptr;
    Widget* contentRect = nullptr;
    void SetUp() override {
        WidgetTest::SetUp();
        // A 300-wide viewport over five 100-wide entries, 10 apart: 540 wide in all.
        view = Make<ScrollView>("Buildings", canvas, {0, 0}, {300, 100});
        content = engine.CreateObject("Content", view->gameObject);
        contentRect = content->AddComponent<Widget>();
        view->content = content;
        for (int i = 0; i < 5; ++i)
            Make<Image>("Entry" + std::to_string(i), content, {0, 0}, {100, 80});
        view->LayoutHorizontally(10);
    }
    float X() const { return content->transform.localPosition.x; }
};

TEST_F(ScrollViewTest, LayoutPlacesEntriesFromTheLeftEdge) {
    for (int i = 0; i < 5; ++i) {
        const auto& p = content->GetChild(i)->transform.localPosition;
        EXPECT_FLOAT_EQ(p.x, -100 + 110 * i);
        EXPECT_FLOAT_EQ(p.y, 0);
    }
    EXPECT_FLOAT_EQ(view->ContentWidth(), 540);
    EXPECT_FLOAT_EQ(contentRect->size.x, 540);
    // Inactive entries take no room; padding goes at both ends.
    content->GetChild(1)->SetActive(false);
    view->padding = 5;
    view->LayoutHorizontally(10);
    EXPECT_FLOAT_EQ(content->GetChild(0)->transform.localPosition.x, -95);
    EXPECT_FLOAT_EQ(content->GetChild(2)->transform.localPosition.x, 15);
    EXPECT_FLOAT_EQ(view->ContentWidth(), 440);
}

TEST_F(ScrollViewTest, DragScrollsAndStopsAtTheEnds) {
    EXPECT_FALSE(view->CanScrollLeft());
    EXPECT_TRUE(view->CanScrollRight());
    Down({100, 0});
    Move({80, 0});  // past the threshold: the drag starts here
    Move({0, 0});
    EXPECT_FLOAT_EQ(X(), -80);
    EXPECT_TRUE(view->isDragging());
    Move({-400, 0});
    EXPECT_FLOAT_EQ(X(), -240);  // 300 - 540
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1);
    EXPECT_TRUE(view->CanScrollLeft());
    EXPECT_FALSE(view->CanScrollRight());
    Move({400, 0});
    EXPECT_FLOAT_EQ(X(), 0);
    Up({400, 0});
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, NormalizedPositionAndScrollBy) {
    struct Case {
        float set, x, normalized;
    };
    const Case cases[] = {{0, 0, 0}, {0.5f, -120, 0.5f}, {1, -240, 1}, {2, -240, 1}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        view->SetHorizontalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), c.normalized);
    }
    view->SetHorizontalNormalizedPosition(0);
    view->ScrollBy(110);
    EXPECT_FLOAT_EQ(X(), -110);
    view->ScrollBy(1000);
    EXPECT_FLOAT_EQ(X(), -240);
    view->ScrollBy(-50);
    EXPECT_FLOAT_EQ(X(), -190);
    EXPECT_TRUE(view->CanScrollLeft());
    EXPECT_TRUE(view->CanScrollRight());
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    for (int i = 4; i >= 2; --i)
        engine.DestroyImmediate(content->GetChild(i));
    view->LayoutHorizontally(10);
    view->ScrollBy(50);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
    EXPECT_FALSE(view->CanScrollLeft());
    EXPECT_FALSE(view->CanScrollRight());
}

TEST_F(ScrollViewTest, ShrinkingContentIsClampedBackNextFrame) {
    view->SetHorizontalNormalizedPosition(1);
    engine.DestroyImmediate(content->GetChild(4));
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(X(), 300 - 430);
}

TEST_F(ScrollViewTest, ClipsItsEntriesWhenDrawn) {
    Draw();
    auto r = rec.Of(Kind::Rect);
    ASSERT_EQ(r.size(), 5u);
    for (const auto* c : r) {
        EXPECT_TRUE(c->clipped);
        ExpectRect(c->clip, {kCx - 150, kCy - 50, 300, 100});
    }
}

}  // namespace

TEST(GridLayoutTest, PlacesActiveChildrenInChildOrderSkippingInactiveOnes) {
    engine::Engine e;
    engine::Object* grid = e.CreateObject("grid");
    auto* layout = grid->AddComponent<engine::GridLayout>();
    layout->columns = 2;
    layout->cellSize = {10, 20};
    std::vector<engine::Object*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(e.CreateObject("c" + std::to_string(i), grid));
    cells[1]->SetActive(false);  // an underlying tile kept behind its replacement
    layout->Layout();
    // Four laid out: two rows of two, centred on the grid.
    EXPECT_EQ(cells[0]->transform.localPosition, (engine::Vec3{-5, -10, 0}));
    EXPECT_EQ(cells[2]->transform.localPosition, (engine::Vec3{5, -10, 0}));
    EXPECT_EQ(cells[3]->transform.localPosition, (engine::Vec3{-5, 10, 0}));
    EXPECT_EQ(cells[4]->transform.localPosition, (engine::Vec3{5, 10, 0}));
    EXPECT_EQ(layout->CellCentre(3), (engine::Vec2{5, 10}));
}
