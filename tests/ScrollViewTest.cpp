// The scroll view: its layout from the left edge, dragging to the ends, the normalized position,
// content that fits or shrinks, and its entries clipped when drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "support/RecordingRenderer.h"
#include "support/WidgetFixture.h"

using namespace engine;
using Kind = RecordingRenderer::Kind;
using testsupport::ExpectRect;
using testsupport::MakeSprite;

namespace {

class ScrollViewTest : public testsupport::WidgetFixture {
  protected:
    ScrollView* view = nullptr;
    Object* content = nullptr;
    Widget* contentRect = nullptr;
    void SetUp() override {
        WidgetFixture::SetUp();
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

// Two entries fit the 300-wide view whole (100 + 10 + 100); a page (or a wheel notch, by one entry) lands
// on an entry's left edge, or on the right end where the last entry ends at the view's edge.
TEST_F(ScrollViewTest, PagesAndNotchesGoByWholeEntriesAndStopAtTheEnds) {
    view->itemPitch = 110;
    EXPECT_EQ(view->EntriesPerPage(), 2);
    struct Case {
        const char* what;
        float from;
        int pages;
        float x;
    };
    const Case cases[] = {
        {"a page on from the left end", 0, 1, -220},
        {"past the right end, the last entry at the edge", -220, 1, -240},
        {"two pages at once stop at the end", 0, 2, -240},
        {"back from the right end to the entry it moves towards", -240, -1, -110},
        {"back past the left end", -110, -1, 0},
        {"nothing further left", 0, -1, 0},
        {"from between entries, on to the next whole one", -50, 1, -220},
        {"from between entries, back to the one before", -50, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content->transform.localPosition.x = c.from;
        view->ScrollPages(c.pages);
        EXPECT_FLOAT_EQ(X(), c.x);
    }
    // A wheel notch moves one whole entry.
    const Case notches[] = {
        {"a notch on from the left end", 0, 1, -110},
        {"a notch back from the right end", -240, -1, -220},
        {"a notch on at the right end stays there", -240, 1, -240},
    };
    for (const Case& c : notches) {
        SCOPED_TRACE(c.what);
        content->transform.localPosition.x = c.from;
        EXPECT_TRUE(view->OnWheel(static_cast<float>(c.pages)));
        EXPECT_FLOAT_EQ(X(), c.x);
    }
    // A free view pages by its width.
    view->itemPitch = 0;
    content->transform.localPosition.x = 0;
    view->ScrollPages(1);
    EXPECT_FLOAT_EQ(X(), -240);
}

TEST_F(ScrollViewTest, AReleasedDragRestsOnTheNearestEntry) {
    view->itemPitch = 110;
    struct Case {
        float to;  // where the finger lets go, after a start at 100 and the threshold passed at 80
        float x;   // where the content rests
    };
    const Case cases[] = {{30, 0}, {-10, -110}, {-145, -220}, {-155, -240}, {-400, -240}, {300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        content->transform.localPosition.x = 0;
        Down({100, 0});
        Move({80, 0});
        Move({c.to, 0});
        Up({c.to, 0});
        EXPECT_FLOAT_EQ(X(), c.x);
    }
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
