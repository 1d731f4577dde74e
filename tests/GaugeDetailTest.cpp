// The detail panel of a disaster risk gauge on the real game scene: one open at a time, on the
// screen, clear of the other gauges and the counters, its hint fully inside it, and it closes again
// (a second press, the back key's toggle, or by itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"
#include "play/DisasterManipulator.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

constexpr const char* kKinds[] = {"flood", "fire", "plague"};

// The widget's rectangle in world space (the HUD does not rotate these).
engine::Rect WorldRect(const engine::Widget& w) {
    const engine::Affine2 m = w.gameObject->WorldMatrix();
    const engine::Rect r = w.LocalRect();
    const engine::Vec2 a = m.Apply({r.x, r.y});
    const engine::Vec2 b = m.Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

struct GaugeDetailTest : ::testing::TestWithParam<const char*> {
    fixtures::GameSceneFixture f;
    engine::ApproxTextMeasurer measurer;

    void SetUp() override { ASSERT_TRUE(f.Start(3)); }  // a region with all three disasters

    engine::Object* GaugeOf(const std::string& kind) { return f.e.Find(kind + "Gauge", true); }
    DisasterManipulator* Manipulator(const std::string& kind) {
        return GaugeOf(kind)->GetComponent<DisasterManipulator>();
    }
    engine::Widget* Detail(const std::string& kind) {
        return Manipulator(kind)->bigIndicator->GetComponent<engine::Widget>();
    }
    void Press(const std::string& kind) {
        engine::Button* b = engine::EventSystem::FindButton(f.e, (kind + "Button").c_str());
        ASSERT_NE(b, nullptr) << kind;
        EXPECT_TRUE(b->Press()) << kind;
    }
    // What a detail panel must leave visible: every gauge's icon, bar and percentage, and the counters.
    std::vector<engine::Widget*> Uncovered() {
        std::vector<engine::Widget*> out;
        for (const char* kind : kKinds)
            for (engine::Object* child : GaugeOf(kind)->children())
                if (child->name != "DetailAnchor")
                    if (auto* w = child->GetComponent<engine::Widget>()) out.push_back(w);
        for (const char* counter : {"Population", "Food", "Wood", "Stone", "Gold", "Faith"})
            if (engine::Object* o = f.e.Find(counter))
                if (auto* w = o->GetComponent<engine::Widget>()) out.push_back(w);
        return out;
    }
};

TEST_P(GaugeDetailTest, OpensReadableClearOfTheRestAndClosesAgain) {
    const std::string kind = GetParam();
    Press(kind);
    f.e.Advance(0.5, 0.01f);  // the slide is over
    engine::Widget* detail = Detail(kind);
    ASSERT_TRUE(detail->gameObject->activeInHierarchy());
    const engine::Rect panel = WorldRect(*detail);

    const engine::Widget* canvas = GaugeOf(kind)->parent()->parent()->GetComponent<engine::Widget>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(Inside(panel, WorldRect(*canvas))) << "on the screen";
    for (engine::Widget* w : Uncovered())
        EXPECT_FALSE(panel.Overlaps(WorldRect(*w))) << w->gameObject->name << " is covered";
    for (engine::Object* child : detail->gameObject->children()) {
        auto* w = child->GetComponent<engine::Widget>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(Inside(WorldRect(*w), panel)) << child->name;
        if (auto* label = child->GetComponent<engine::Label>()) {
            const engine::RichLayout& layout = label->Layout(measurer);
            EXPECT_LE(layout.height, label->size.y) << "the last line of \"" << label->text << "\" is cut";
            EXPECT_LE(layout.width, label->size.x) << label->text;
        }
    }

    // Another gauge's panel replaces it.
    const std::string other = kind == std::string("fire") ? "plague" : "fire";
    Press(other);
    EXPECT_FALSE(detail->gameObject->activeInHierarchy());
    EXPECT_FALSE(Manipulator(kind)->isToggle);
    EXPECT_TRUE(Detail(other)->gameObject->activeInHierarchy());
    // The back key toggles it without a press of the icon.
    Manipulator(other)->ToggleRiskInfo();
    EXPECT_FALSE(Detail(other)->gameObject->activeInHierarchy());

    // Left open, it closes by itself.
    Press(kind);
    f.e.Advance(DisasterManipulator::kDetailOpenSeconds + 0.1, 0.01f);
    EXPECT_FALSE(detail->gameObject->activeInHierarchy());
    EXPECT_FALSE(Manipulator(kind)->isToggle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GaugeDetailTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kemet
