// The text walk's own audit (support/TextAudit), on small screens made for each fault: it names the
// widget and its text for a text that does not fit, breaks a word, is drawn too small, runs off the
// screen, lies over or under a control that is not its own or runs into another text, and stays quiet
// where a panel drawn over them hides both, or where the control is the text's own button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/TextAudit.h"

namespace kemet {
namespace {

using engine::Object;
using engine::Vec2;

// The fixed-advance measurer: a code point is 0.55 of the size wide, a line 1.25 of it high. Labels are
// left-aligned and 20 high unless a case says otherwise.
struct Screen {
    engine::Engine e;
    Object* canvas = nullptr;

    Screen() {
        canvas = e.CreateObject("Canvas");
        // Half of the size below, so the canvas is centred on (270, 480) and a child's position
        // counts from the middle: the side edges lie at x -270 and 270.
        canvas->transform.localPosition = {270, 480, 0};
        canvas->AddComponent<engine::Widget>()->size = {540, 960};
    }
    // Inside this struct the name Label means this method, so the component has to be written
    // engine::Label. It returns the component so that a case can still change wrap or size before
    // the audit runs. With no parent given, the label hangs directly on the canvas.
    engine::Label* Label(const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                         Object* parent = nullptr) {
        Object* o = e.CreateObject(name, parent ? parent : canvas);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* l = o->AddComponent<engine::Label>();
        l->size = size;
        l->text = text;
        l->style.size = 20;
        return l;
    }
    // Returns the object, not the component, so that a caption can be parented to it. The image
    // has the button's full size and serves as its graphic.
    Object* Button(const std::string& name, Vec2 at, Vec2 size) {
        Object* o = e.CreateObject(name, canvas);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* image = o->AddComponent<engine::Image>();
        image->size = size;
        auto* b = o->AddComponent<engine::Button>();
        b->size = size;
        b->targetGraphic = image;
        return o;
    }
    Object* Panel(Vec2 at, Vec2 size) {
        Object* o = e.CreateObject("Panel", canvas);
        o->transform.localPosition = {at.x, at.y, 0};
        o->AddComponent<engine::Image>()->size = size;
        return o;
    }
    std::vector<std::string> Faults() {
        engine::ApproxTextMeasurer m;
        return test::TextFaults(e, m);
    }
};

struct Case {
    const char* name;
    std::function<void(Screen&)> make;
    // Compared as a prefix, so a case may stop before the measured numbers.
    std::string fault;  // the start of the one fault expected; empty: none
};

// Lets GoogleTest show a case by name; it must stay in the namespace of Case to be found.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"a text that fits",
     [](Screen& s) {
         s.Label("Title", {0, 0}, {200, 40}, "Shop");
     },
     ""},
    {"a text wider than its label",
     [](Screen& s) {
         // 10 characters of 11 make 110, and without wrapping they stay on one line of 25.
         s.Label("Hint", {0, 0}, {60, 25}, "wide words")->wrap = false;
     },
     "\"Hint\" (\"wide words\") does not fit its 60 x 25: it takes 110 x 25 at 20"},
    {"a text taller than its label",
     [](Screen& s) {
         // Wrapped at 60, "ab cd" takes 55 and "ef" moves to a second line: 50 high in 25.
         s.Label("Hint", {0, 0}, {60, 25}, "ab cd ef");
     },
     "\"Hint\" (\"ab cd ef\") does not fit its 60 x 25"},
    {"a word split between letters",
     [](Screen& s) {
         // Even at the minimum size of 14 the ten letters need 77 of the 60 available, so
         // shrinking cannot save the word. The height of 200 leaves room for the broken lines,
         // which keeps this the only fault.
         engine::Label* l = s.Label("Skip", {0, 0}, {60, 200}, "Пропустить");
         l->autoSize = true;
         l->minSize = 14;
     },
     "\"Skip\" (\"Пропустить\") breaks a word"},
    {"a text drawn under the readable size",
     [](Screen& s) {
         s.Label("Small", {0, 0}, {200, 40}, "tiny")->style.size = 12;
     },
     "\"Small\" (\"tiny\") is drawn at 12"},
    {"a text cut at the right edge",
     [](Screen& s) {
         // The label starts at 190 and its 110 of text end at 300, past the edge at 270.
         s.Label("Saved", {250, 0}, {120, 40}, "saved game")->wrap = false;
     },
     "\"Saved\" (\"saved game\") runs off the screen"},
    {"a title over a close button drawn before it",
     [](Screen& s) {
         // Creation order is drawing order among siblings. The title's 143 of text run from -100
         // to 43, while the button begins at 15.
         s.Button("Close", {40, 0}, {50, 50});
         s.Label("Title", {0, 0}, {200, 40}, "Gespeichertes");
     },
     "\"Title\" (\"Gespeichertes\") is drawn over \"Close\""},
    {"a title under a close button drawn after it",
     [](Screen& s) {
         s.Label("Title", {0, 0}, {200, 40}, "Gespeichertes");
         s.Button("Close", {40, 0}, {50, 50});
     },
     "\"Title\" (\"Gespeichertes\") lies under \"Close\""},
    {"a text wholly under a button's picture",
     [](Screen& s) {
         // The text spans -50 to -17, well inside the button's -60 to 60, so it is hidden
         // completely, unlike the half-covered title above.
         s.Label("Plate", {0, 0}, {100, 30}, "tab");
         s.Button("Tab", {0, 0}, {120, 50});
     },
     ""},
    {"a button's own caption",
     [](Screen& s) {
         // The caption is a child of the button, which is what makes the overlap acceptable.
         s.Label("Text", {0, 0}, {90, 40}, "Build", s.Button("B", {0, 0}, {100, 50}));
     },
     ""},
    {"a text and a button both under a panel drawn over them",
     [](Screen& s) {
         s.Label("Title", {0, 0}, {200, 40}, "Gespeichertes");
         s.Button("Close", {40, 0}, {50, 50});
         // Created last and large enough to cover both, so their overlap is never seen.
         s.Panel({0, 0}, {400, 200});
     },
     ""},
    {"a drop-down's option under its arrow",
     [](Screen& s) {
         Object* o = s.e.CreateObject("LeaderboardRegion", s.canvas);
         auto* d = o->AddComponent<engine::Dropdown>();
         d->size = {200, 40};
         d->textStyle.size = 20;
         d->arrowSprite = std::make_shared<engine::Sprite>();
         d->options = {"Saqqara", "Desierto Oriental"};  // 17 of 11: 187 in 200 - 24 - 20
     },
     "\"LeaderboardRegion\" (\"Desierto Oriental\") does not fit beside its arrow: 187 wide in 156"},
    {"two texts on top of each other",
     [](Screen& s) {
         s.Label("Caption", {0, 0}, {200, 30}, "Se construye en:");
         s.Label("Next", {0, 20}, {200, 30}, "Alcance:");
     },
     "\"Caption\" (\"Se construye en:\") runs into \"Next\" (\"Alcance:\")"},
};

class TextAuditTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextAuditTest, NamesEachFaultByItsWidgetAndText) {
    Screen s;
    GetParam().make(s);
    const std::vector<std::string> faults = s.Faults();
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    if (GetParam().fault.empty()) {
        EXPECT_TRUE(faults.empty()) << all;
        return;
    }
    // Exactly one fault is allowed, so a case must not trigger a second check by accident.
    // Stopping here also keeps front() off an empty list.
    ASSERT_EQ(faults.size(), 1u) << all;
    EXPECT_EQ(faults.front().substr(0, GetParam().fault.size()), GetParam().fault) << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAuditTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // Test names may hold only letters and digits, so "a button's own caption" becomes
    // "abuttonsowncaption". Case names must still differ once spaces and punctuation are gone. The
    // cast is needed because isalnum is undefined for negative values.
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
});

}  // namespace
}  // namespace kemet
