// The vertical scroll view: entries stacked from the top edge, dragging and the wheel to the ends, rows
// that unfold pushing the ones below, and content that fits staying put.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalScrollView.h"
#include "support/EventSystemFixture.h"

using namespace engine;

namespace {

// Feeds pointer and wheel events to a scroll view holding five buttons and checks where the
// content and its rows end up. Vertical positions grow downwards, with the viewport's top edge at
// -100, so scrolling down makes the content's y negative. The furthest it can go is 200 - 340 =
// -140. Rows are measured inside the content and therefore don't change as it scrolls.
class VerticalScrollViewTest : public testsupport::EventSystemFixture {
  protected:
    VerticalScrollView* view = nullptr;
    Object* content = nullptr;
    int clicks = 0;
    void SetUp() override {
        EventSystemFixture::SetUp();
        // A 200-high viewport over five 60-high entries, 10 apart: 340 high in all.
        view = Make<VerticalScrollView>("Rows", canvas, {0, 0}, {300, 200});
        content = engine.CreateObject("Content", view->gameObject);
        view->content = content;
        view->spacing = 10;
        for (int i = 0; i < 5; ++i)
            MakeButton("Row" + std::to_string(i), content, {0, 0}, {280, 60}, &clicks);
        // Stacks the rows at once, since the buttons were all made at the same position and the
        // tests read positions before any frame has run.
        view->LayoutVertically();
    }
    float Y() const { return content->transform.localPosition.y; }
    float RowY(int i) const { return content->GetChild(i)->transform.localPosition.y; }
    void Wheel(float amount) {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.position = At({0, 0});
        e.wheel = amount;
        Send(e);
    }
};

TEST_F(VerticalScrollViewTest, StacksEntriesFromTheTopEdge) {
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(RowY(i), -100 + 30 + 70 * i);
    EXPECT_FLOAT_EQ(view->ContentHeight(), 340);
    // Inactive entries take no room; padding goes at both ends.
    content->GetChild(1)->SetActive(false);
    // Row 0 is centred at -100 + 5 + 30 = -65, and row 2 follows one step of 70 later at 5. Four
    // rows, three gaps and both paddings make 240 + 30 + 10 = 280.
    view->padding = 5;
    view->LayoutVertically();
    EXPECT_FLOAT_EQ(RowY(0), -65);
    EXPECT_FLOAT_EQ(RowY(2), 5);
    EXPECT_FLOAT_EQ(view->ContentHeight(), 280);
}

TEST_F(VerticalScrollViewTest, DragScrollsStopsAtTheEndsAndKeepsTheButtonFromClicking) {
    EXPECT_FALSE(view->CanScrollUp());
    EXPECT_TRUE(view->CanScrollDown());
    Down({0, 60});
    Move({0, 40});  // past the threshold: the drag starts here
    Move({0, 0});
    // Counted from 40, where the drag began, and not from the press at 60: the 20 spent reaching
    // the threshold do not scroll.
    EXPECT_FLOAT_EQ(Y(), -40);
    Move({0, -400});
    EXPECT_FLOAT_EQ(Y(), -140);  // 200 - 340
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    EXPECT_TRUE(view->CanScrollUp());
    EXPECT_FALSE(view->CanScrollDown());
    Move({0, 400});
    EXPECT_FLOAT_EQ(Y(), 0);
    Up({0, 400});
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(clicks, 0) << "a drag is no tap";
    // Row 0 is back at the top and covers -100 to -40, so this point is its centre.
    Tap({0, -70});
    EXPECT_EQ(clicks, 1) << "a tap still reaches the row under it";
}

TEST_F(VerticalScrollViewTest, WheelAwayFromThePlayerShowsWhatIsAbove) {
    view->wheelSensitivity = 50;
    Wheel(-1);
    EXPECT_FLOAT_EQ(Y(), -50);
    Wheel(1);
    EXPECT_FLOAT_EQ(Y(), 0);
    Wheel(1);
    EXPECT_FLOAT_EQ(Y(), 0) << "nothing scrolls past the top";
}

TEST_F(VerticalScrollViewTest, NormalizedPositionAndScrollBy) {
    struct Case {
        float set, y, normalized;
    };
    // The full travel is 140, so 0.5 gives -70. Values outside 0 to 1 are held at the nearer end.
    const Case cases[] = {{0, 0, 0}, {0.5f, -70, 0.5f}, {1, -140, 1}, {2, -140, 1}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        view->SetVerticalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(Y(), c.y);
        EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), c.normalized);
    }
    view->SetVerticalNormalizedPosition(0);
    view->ScrollBy(100);
    EXPECT_FLOAT_EQ(Y(), -100);
    view->ScrollBy(1000);
    EXPECT_FLOAT_EQ(Y(), -140);
}

TEST_F(VerticalScrollViewTest, AnUnfoldingRowPushesTheRowsBelowWhenKeptStacked) {
    view->keepStacked = true;
    // Row 1 grows by 100 around its centre, so its own centre moves down by 50 and row 2 moves
    // down by 100, from 70 to 170.
    content->GetChild(1)->GetComponent<Widget>()->size.y = 160;
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(RowY(1), -100 + 70 + 80);
    EXPECT_FLOAT_EQ(RowY(2), -100 + 70 + 170 + 30);
    EXPECT_FLOAT_EQ(view->ContentHeight(), 440);
}

TEST_F(VerticalScrollViewTest, ContentThatFitsOrShrinksStaysInReach) {
    view->SetVerticalNormalizedPosition(1);
    // Goes from the last row back so that the lower indices stay valid. Two rows remain, 60 + 10 +
    // 60 = 130 high, which fits in 200 and leaves nothing to scroll.
    for (int i = 4; i >= 2; --i)
        engine.DestroyImmediate(content->GetChild(i));
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(Y(), 0) << "clamped back the next frame";
    view->ScrollBy(50);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_FALSE(view->CanScrollUp());
    EXPECT_FALSE(view->CanScrollDown());
}

}  // namespace
