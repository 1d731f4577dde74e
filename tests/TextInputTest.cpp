// The text input: typing counts code points in any script, value changes and editing keys, the caret
// blinking on unscaled time, and the placeholder or text drawn inside its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/TextInput.h"
#include "support/RecordingRenderer.h"
#include "support/WidgetFixture.h"

using namespace engine;
using Kind = RecordingRenderer::Kind;
using testsupport::ExpectRect;
using testsupport::MakeSprite;

namespace {

// Gives each test a fresh 300 x 50 input and records what its two events report. Tests then drive
// it with taps, typed text and keys, and compare the widget's own state with the recorded lists,
// so a missing or extra notification shows as well as a wrong text.
class TextInputTest : public testsupport::WidgetFixture {
  protected:
    TextInput* input = nullptr;
    std::vector<std::string> changes, ends;
    void SetUp() override {
        WidgetFixture::SetUp();
        input = Make<TextInput>("Name", canvas, {0, 0}, {300, 50});
        input->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        input->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
};

TEST_F(TextInputTest, TypingCountsCodePointsInAnyScript) {
    struct Case {
        const char* name;
        // 0 means no limit: "Ramesses" keeps its 8 letters under it.
        int limit;
        std::vector<std::string> typed;
        int backspaces;
        std::string text;
        int length;
    };
    // Lengths are code points, not bytes: "Příliš " is 7 and "žluťoučký" 9, so 16 in all. A lone
    // lead byte is dropped at the end of its own event and does not join the bytes of the next
    // one.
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
        // The cases share one widget, so the text of the previous case has to go first.
        input->SetTextWithoutNotify("");
        input->characterLimit = c.limit;
        // Enter ended the previous case's editing, so focus must be taken again before typing is
        // heard.
        Tap({0, 0});
        ASSERT_TRUE(input->isFocused());
        for (const std::string& t : c.typed)
            Type(t);
        for (int i = 0; i < c.backspaces; ++i)
            Key_(Key::Backspace);
        EXPECT_EQ(input->text, c.text);
        EXPECT_EQ(input->Length(), c.length);
        // The caret counts code points too, and after typing or deleting at the end it equals the
        // length.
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
    // Three steps left take the caret from 4 to 1, so the new letter lands between "P" and "t".
    Key_(Key::Left);
    Key_(Key::Left);
    Key_(Key::Left);
    Type("ř");
    EXPECT_EQ(input->text, "Přtah");
    // Removes the letter before the caret, which is the "ř" just typed, and leaves the caret at 1.
    Key_(Key::Backspace);
    EXPECT_EQ(input->text, "Ptah");
    for (int i = 0; i < 4; ++i)
        Key_(Key::Right);  // the last one is already at the end
    Key_(Key::Backspace);
    EXPECT_EQ(input->text, "Pta");
    // One entry per change of text; moving the caret adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ptah", "Přtah", "Ptah", "Pta"}));
    Type("\n");  // nothing typed, nothing heard
    EXPECT_EQ(changes.size(), 4u);
    Key_(Key::Back);  // the back key ends editing too
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Pta"});
    Key_(Key::Enter);  // not editing: no second end
    EXPECT_EQ(ends.size(), 1u);

    // Setting the text from code obeys the limit as well, and listeners hear the shortened text.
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
    // The caret is recognised by its width alone, so no other rectangle drawn here may be as wide
    // as caretWidth.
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
    // The samples fall 0.6, 1.1 and 1.55 seconds after focus. Half a second on and half a second
    // off gives hidden, shown, hidden.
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
    // Padding narrows the clip sideways only: 300 - 2 x 10 = 280 wide, still 50 high.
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
    // The text is shifted left until its right edge stops one caret width before the padded edge,
    // which leaves room for the caret.
    EXPECT_NEAR(t->bounds.x + t->bounds.w, kCx + 140 - input->caretWidth, 1e-2f);
}

}  // namespace
