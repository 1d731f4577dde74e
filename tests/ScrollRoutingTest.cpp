// Drags inside scroll views: a drag that starts on a button scrolls instead of clicking, a small wobble
// still clicks, a slider keeps its own drag, and the wheel goes to the view under the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/EventSystemFixture.h"

using namespace engine;

namespace {

class ScrollRoutingTest : public testsupport::EventSystemFixture {
  protected:
    ScrollView* view = nullptr;
    Object* content = nullptr;
    std::vector<int> clicks = std::vector<int>(6, 0);
    std::vector<Button*> entries;

    void SetUp() override {
        EventSystemFixture::SetUp();
        // A 300-wide viewport holding six 100-wide buttons, 10 apart: 650 wide in all.
        view = Make<ScrollView>("List", canvas, {0, 0}, {300, 100});
        content = engine.CreateObject("Content", view->gameObject);
        view->content = content;
        for (int i = 0; i < 6; ++i)
            entries.push_back(
                MakeButton("Entry" + std::to_string(i), content, {0, 0}, {100, 80}, &clicks[i]));
        view->LayoutHorizontally(10);
    }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks)
            n += c;
        return n;
    }
};

TEST_F(ScrollRoutingTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
    // Entry 0 spans x -150..-50 in the viewport.
    Down({-100, 0});
    EXPECT_EQ(events.pressed(), entries[0]);
    Move({-105, 0});  // within the threshold: still a press on the button
    EXPECT_EQ(events.pressed(), entries[0]);
    EXPECT_TRUE(entries[0]->isPressed());
    Move({-140, 0});
    EXPECT_EQ(events.pressed(), view);
    EXPECT_FALSE(entries[0]->isPressed());
    Move({-200, 0});
    Up({-200, 0});
    EXPECT_EQ(TotalClicks(), 0);
    // The content followed the pointer from where the scroll view took over.
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, -60);
}

TEST_F(ScrollRoutingTest, SmallWobbleStillClicks) {
    Down({-100, 0});
    Move({-94, 4});
    Up({-94, 4});
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, 0);
}

TEST_F(ScrollRoutingTest, ReleaseWithoutMovesIsStillJudgedAsADrag) {
    // Released still over the same button, but far enough away to count as a drag.
    Down({-140, 0});
    Up({-60, 0});
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, 0);  // taken at the threshold: no distance left
}

TEST_F(ScrollRoutingTest, SliderInsideKeepsItsOwnDrag) {
    auto* slider = Make<Slider>("Volume", content, {0, 0}, {100, 40});
    view->LayoutHorizontally(10);  // the slider becomes the seventh entry, at x 510..610 of the content
    view->SetHorizontalNormalizedPosition(1);  // content at -460: the slider spans 50..150 in the viewport
    float before = content->transform.localPosition.x;
    Down({60, 0});
    Move({100, 0});
    Up({100, 0});
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, before);
    EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
}

TEST_F(ScrollRoutingTest, WheelGoesToTheScrollViewUnderThePointer) {
    view->wheelSensitivity = 40;
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = 1;
    wheel.position = At({200, 0});  // outside the list
    Send(wheel);
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, 0);
    wheel.position = At({-100, 0});  // over an entry of the list: the button passes it on
    Send(wheel);
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, -40);
    wheel.wheel = -3;
    Send(wheel);
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, 0);  // clamped at the left end
}

}  // namespace
