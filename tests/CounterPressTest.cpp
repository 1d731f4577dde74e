// The resource counters of the game scene share one average-production dialog: each press shows the
// pressed counter's own average, a second press on the same counter closes it, and the dialog is drawn
// over the goal line it opens on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/GameSceneFixture.h"

using namespace kemet;

namespace {

// Draw order is depth-first from the roots, children in order.
int DrawIndex(const engine::Engine& e, const engine::Object* target) {
    int index = 0, found = -1;
    std::vector<const engine::Object*> stack;
    for (auto it = e.roots().rbegin(); it != e.roots().rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty() && found < 0) {
        const engine::Object* o = stack.back();
        stack.pop_back();
        if (o == target) found = index;
        ++index;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
    }
    return found;
}

}  // namespace

TEST(CounterPressTest, EachPressShowsItsOwnCounterAndASecondPressCloses) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    engine::Object* hud = f.e.Find("Hud");
    ASSERT_NE(hud, nullptr);
    engine::Object* dialog = hud->FindChild("AverageProductionDialog");
    ASSERT_NE(dialog, nullptr);
    const engine::Label* text = dialog->FindChild("Text")->GetComponent<engine::Label>();
    auto press = [&](const char* counter) {
        ASSERT_TRUE(hud->FindChild(counter)->GetComponent<engine::Button>()->Press()) << counter;
        f.e.Step(1.0f / 60.0f);
    };
    struct Step {
        const char* counter;
        bool shown;
        const char* icon;  // the icon the dialog names while shown
    };
    const Step steps[] = {{"Food", true, "food"},
                          {"Wood", true, "wood"},
                          {"Population", true, "pop"},
                          {"Population", false, ""},
                          {"Food", true, "food"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counter);
        press(s.counter);
        EXPECT_EQ(dialog->activeSelf(), s.shown);
        if (s.shown) {
            EXPECT_NE(text->text.find(std::string("name=\"") + s.icon + "\""), std::string::npos)
                << text->text;
        }
    }
}

TEST(CounterPressTest, TheDialogIsDrawnOverTheGoalLine) {
    fixtures::GameSceneFixture f;
    ASSERT_TRUE(f.Start(0));
    const engine::Object* goal = f.e.Find("ObjectiveText");
    const engine::Object* dialog = f.e.Find("AverageProductionDialog", true);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(DrawIndex(f.e, goal), DrawIndex(f.e, dialog));
}
