// Routing of pointer, key and text events to the widgets: hit-testing order, press chains, clicks,
// transforms and clips, overlays and focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "support/EventSystemFixture.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture except the name the tests are grouped under. Points given to
// its helpers are relative to the canvas root, with y growing downwards.
class EventSystemTest : public testsupport::EventSystemFixture {};

// --- which widget a tap reaches ---

TEST_F(EventSystemTest, TapOnOverlappingWidgetsReachesOnlyTheTopmost) {
    enum class Top { LaterSibling, RaycastImage, PlainImage, ChildOfBottom };
    struct Case {
        const char* name;
        Top top;
        int bottomClicks, topClicks;
    };
    const Case cases[] = {
        {"a later sibling is on top", Top::LaterSibling, 0, 1},
        {"an image that blocks rays covers the button", Top::RaycastImage, 0, 0},
        {"an image that does not block lets the tap through", Top::PlainImage, 1, 0},
        {"a child button is on top of its parent button", Top::ChildOfBottom, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine and event system of its own instead of the fixture's, so no
        // widget of an earlier case can cover the next. The handler has to be registered, or the
        // pushed events would not reach this event system.
        Engine e{1};
        EventSystem es{e};
        e.SetInputHandler(&es);
        Object* root = e.CreateObject("Canvas");
        root->transform.localPosition = {kCx, kCy, 0};
        int bottom = 0, top = 0;
        Object* bo = e.CreateObject("Bottom", root);
        auto* b = bo->AddComponent<Button>();
        b->size = {100, 100};
        b->AddListener([&] { ++bottom; });
        // Only in the child case does the top widget hang under the bottom button; otherwise the
        // two are siblings and creation order decides which is on top.
        Object* to = e.CreateObject("Top", c.top == Top::ChildOfBottom ? bo : root);
        // The shift makes the top widget cover x -30 to 70 and the bottom one -50 to 50 around the
        // centre. The tap at +10 lies in both, so only the order and the ray setting decide who
        // gets it.
        to->transform.localPosition = {20, 0, 0};
        if (c.top == Top::LaterSibling || c.top == Top::ChildOfBottom) {
            auto* t = to->AddComponent<Button>();
            t->size = {100, 100};
            t->AddListener([&] { ++top; });
        } else {
            auto* img = to->AddComponent<Image>();
            img->size = {100, 100};
            img->raycastTarget = c.top == Top::RaycastImage;
        }
        // Press and release are queued before a single step, so both are handled in the same frame
        // and must still make a click.
        e.PushInput(InputEvent::Down(kCx + 10, kCy));
        e.PushInput(InputEvent::Up(kCx + 10, kCy));
        e.Step(1 / 60.f);
        EXPECT_EQ(bottom, c.bottomClicks);
        EXPECT_EQ(top, c.topClicks);
    }
}

TEST_F(EventSystemTest, HitTestSkipsInactiveAndEmptyPlaces) {
    int clicks = 0;
    Button* under = MakeButton("Under", canvas, {0, 0}, {100, 100}, &clicks);
    Button* over = MakeButton("Over", canvas, {0, 0}, {100, 100}, &clicks);
    // Both buttons cover the same rectangle, and the one created later wins.
    EXPECT_EQ(events.HitTest(At({0, 0})), over);
    over->gameObject->SetActive(false);
    EXPECT_EQ(events.HitTest(At({0, 0})), under);
    // The buttons' own active flags are not touched. An inactive ancestor is enough to take the
    // whole subtree out of the hit test.
    canvas->SetActive(false);
    EXPECT_EQ(events.HitTest(At({0, 0})), nullptr);
    canvas->SetActive(true);
    EXPECT_EQ(events.HitTest(At({200, 0})), nullptr);
    // Half-open rectangles: the left edge is in, the right edge is out.
    EXPECT_EQ(events.HitTest(At({-50, 0})), under);
    EXPECT_EQ(events.HitTest(At({50, 0})), nullptr);
}

// The conditions a tap and Press() share.
struct Refusal {
    // One row of the table: a change applied to a fresh button or its parent, and whether the
    // button may still click afterwards. The first row changes nothing and proves that the set-up
    // itself works.
    const char* name;
    std::function<void(Button*, Object* parent)> apply;
    bool clicks;
};
const Refusal kRefusals[] = {
    {"a plain button", [](Button*, Object*) {}, true},
    {"not interactable", [](Button* b, Object*) { b->interactable = false; }, false},
    {"its object inactive", [](Button* b, Object*) { b->gameObject->SetActive(false); }, false},
    {"its parent inactive", [](Button*, Object* p) { p->SetActive(false); }, false},
    {"the component disabled", [](Button* b, Object*) { b->enabled = false; }, false},
};

TEST_F(EventSystemTest, TapsAndPressRefusedByTheSameRules) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        Object* panel = engine.CreateObject("Panel", canvas);
        int tapped = 0;
        Button* b = MakeButton("Target", panel, {0, 0}, {100, 100}, &tapped);
        r.apply(b, panel);
        Tap({0, 0});
        EXPECT_EQ(tapped, r.clicks ? 1 : 0) << "tap";
        int pressed = 0;
        // Drops the tap counter so that only the direct call is counted from here on. Press() also
        // reports through its return value whether the click took place.
        b->RemoveAllListeners();
        b->AddListener([&] { ++pressed; });
        EXPECT_EQ(b->Press(), r.clicks) << "Press()";
        EXPECT_EQ(pressed, r.clicks ? 1 : 0) << "Press()";
        // The lookup by name follows the same rules and passes over a button that could not be
        // clicked.
        EXPECT_EQ(EventSystem::FindButton(engine, "Target") != nullptr, r.clicks) << "FindButton";
        // Removed at once, because the next case creates another button with the same name in the
        // same place.
        engine.DestroyImmediate(panel);
    }
}

TEST_F(EventSystemTest, NonInteractableButtonOnTopStillCoversTheOneBelow) {
    int below = 0, above = 0;
    MakeButton("Below", canvas, {0, 0}, {100, 100}, &below);
    Button* top = MakeButton("Above", canvas, {0, 0}, {100, 100}, &above);
    // Refusing the click does not make the button transparent: it still takes the hit, and the
    // press does not fall through to the button underneath.
    top->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 0);
}

TEST_F(EventSystemTest, PressGoesUpToTheFirstAncestorThatTakesIt) {
    int clicks = 0;
    Button* b = MakeButton("Button", canvas, {0, 0}, {120, 60}, &clicks);
    // The button's label and icon are on top of it and block rays, yet the button still clicks.
    Image* icon = Make<Image>("Icon", b->gameObject, {-30, 0}, {40, 40});
    // Without this the tap would pass through the icon and land on the button directly, and the
    // climb to the parent would not be tested. The icon spans x -50 to -10, well inside the
    // button's -60 to 60.
    icon->raycastTarget = true;
    Tap({-30, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.HitTest(At({-30, 0})), icon);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseInsideTheSameButton) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, moves, release at the last
        int aClicks, bClicks;
    };
    // Button A at x -100, button B at x +100, both 100 wide.
    const Case cases[] = {
        {"release inside", {{-100, 0}, {-90, 5}}, 1, 0},
        {"release outside", {{-100, 0}, {0, 0}}, 0, 0},
        {"press outside, release inside", {{0, 0}, {-100, 0}}, 0, 0},
        {"release on the other button", {{-100, 0}, {100, 0}}, 0, 0},
        {"out and back in", {{-100, 0}, {0, 0}, {-100, 0}}, 1, 0},
    };
    // Declared outside the loop because the listeners hold references to them; each case resets
    // the values instead.
    int a = 0, b = 0;
    MakeButton("A", canvas, {-100, 0}, {100, 100}, &a);
    MakeButton("B", canvas, {100, 0}, {100, 100}, &b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = b = 0;
        Down(c.path.front());
        // Visits only the points between the first and the last, so a path of two points has no
        // moves. Writing i + 1 < size avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            Move(c.path[i]);
        Up(c.path.back());
        EXPECT_EQ(a, c.aClicks);
        EXPECT_EQ(b, c.bClicks);
        // Whatever the outcome, a release must end the press, or the next case would start with a
        // stale owner.
        EXPECT_EQ(events.pressed(), nullptr);
    }
}

TEST_F(EventSystemTest, ListenersRemovedAddedAndDestroyingDuringAClick) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    // The counter installed by MakeButton is a listener too, which is why the count is 2. If the
    // removed one still ran, the tap would give 11 instead of 1.
    int id = b->AddListener([&] { clicks += 10; });
    EXPECT_EQ(b->ListenerCount(), 2u);
    EXPECT_TRUE(b->RemoveListener(id));
    EXPECT_FALSE(b->RemoveListener(id));
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    b->RemoveAllListeners();
    EXPECT_EQ(b->ListenerCount(), 0u);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    // A listener that adds one: the new one runs from the next click on.
    int added = 0;
    // The list grows while it is being run. The first tap ends with 2 listeners and added at 0;
    // the second runs the new one once and appends another that is not run yet.
    b->AddListener([&] { b->AddListener([&] { ++added; }); });
    Tap({0, 0});
    EXPECT_EQ(added, 0);
    EXPECT_EQ(b->ListenerCount(), 2u);
    Tap({0, 0});
    EXPECT_EQ(added, 1);

    // A listener that destroys its button; the later listener of the same click still runs.
    b->RemoveAllListeners();
    int after = 0;
    // The button asks for its own destruction in the middle of its click. The listeners still to
    // come must run, so the object may only go once the click is over; after that a tap at the
    // same place finds nothing.
    b->AddListener([&] { engine.Destroy(b->gameObject); });
    b->AddListener([&] { ++after; });
    Tap({0, 0});
    EXPECT_EQ(after, 1);
    EXPECT_EQ(canvas->FindChild("B"), nullptr);
    Tap({0, 0});
    EXPECT_EQ(after, 1);
}

TEST_F(EventSystemTest, ClickThatLoadsASceneLeavesNothingDangling) {
    engine.RegisterScene("Other", [](Engine& e) {
        Object* c = e.CreateObject("Canvas");
        // Same root position as the fixture's canvas, so the same point on the screen hits the
        // button of the new scene.
        c->transform.localPosition = {kCx, kCy, 0};
        auto* b = e.CreateObject("Fresh", c)->AddComponent<Button>();
        b->size = {100, 100};
    });
    int clicks = 0;
    Button* b = MakeButton("Play", canvas, {0, 0}, {100, 100}, &clicks);
    // The scene that owns the button is replaced while the button's own listener is running. From
    // here on b must not be used, and the checks look everything up through the engine.
    b->AddListener([&] { engine.LoadSceneNow("Other"); });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.Find("Play"), nullptr);
    // Has to stop the test when it fails: with no button found, the comparison below would be null
    // against null and pass.
    ASSERT_NE(EventSystem::FindButton(engine, "Fresh"), nullptr);
    EXPECT_EQ(events.HitTest(At({0, 0})), EventSystem::FindButton(engine, "Fresh"));
}

TEST_F(EventSystemTest, WidgetDestroyedOrHiddenMidPressGetsNothingMore) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    Down({0, 0});
    EXPECT_EQ(events.pressed(), b);
    // A frame passes before the pointer is looked at again, so the object is really gone. The
    // event system must then have dropped the pressed widget, and the later move and release must
    // not reach it.
    engine.Destroy(b->gameObject);
    engine.Step(1 / 60.f);
    EXPECT_EQ(events.pressed(), nullptr);
    Move({5, 0});
    Up({5, 0});
    EXPECT_EQ(clicks, 0);

    Button* c = MakeButton("C", canvas, {0, 0}, {100, 100}, &clicks);
    Down({0, 0});
    EXPECT_TRUE(c->isPressed());
    // Hiding is different from destroying: the button still exists and must have its pressed state
    // cleared on release. Otherwise it would come back looking pressed. The release itself does
    // not count, so the only click is the one from the tap after it is shown again.
    c->gameObject->SetActive(false);
    Up({0, 0});
    EXPECT_FALSE(c->isPressed());
    c->gameObject->SetActive(true);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, FindButtonSearchesEveryDepthForAnUsableOne) {
    Object* deep = engine.CreateObject("Panel", canvas);
    deep = engine.CreateObject("Inner", deep);
    int clicks = 0;
    // Both buttons are called Ok and share the parent. The search may not stop at the first match
    // by name, since that one cannot be used.
    Button* locked = MakeButton("Ok", deep, {0, 0}, {10, 10}, &clicks);
    locked->interactable = false;
    EXPECT_EQ(EventSystem::FindButton(engine, "Ok"), nullptr);
    Button* open = MakeButton("Ok", deep, {50, 0}, {10, 10}, &clicks);
    EXPECT_EQ(EventSystem::FindButton(engine, "Ok"), open);
    EXPECT_EQ(EventSystem::FindButton(engine, "Missing"), nullptr);
    ASSERT_TRUE(EventSystem::FindButton(engine, "Ok")->Press());
    EXPECT_EQ(clicks, 1);
}

// --- transforms and clips ---

TEST_F(EventSystemTest, RotatedAndScaledParentsAreHitWhereTheyAreDrawn) {
    struct Case {
        const char* name;
        // Degrees about the canvas normal. With y growing downwards, 90 turns a child at (100, 0)
        // to (0, -100), which is above the parent.
        float rotation;
        Vec3 scale;
        Vec2 child;  // the button's local position in the parent
        Vec2 tap;    // relative to the canvas root
        bool hits;
    };
    // The button is 200 x 40.
    const Case cases[] = {
        {"unrotated, along its length", 0, {1, 1, 1}, {0, 0}, {90, 0}, true},
        {"unrotated, above it", 0, {1, 1, 1}, {0, 0}, {0, 60}, false},
        {"rotated 90, along the old length misses", 90, {1, 1, 1}, {0, 0}, {90, 0}, false},
        {"rotated 90, now upright", 90, {1, 1, 1}, {0, 0}, {0, 90}, true},
        {"rotated 90, offset child ends up above", 90, {1, 1, 1}, {100, 0}, {0, -100}, true},
        {"rotated 90, offset child is not at its old place", 90, {1, 1, 1}, {100, 0}, {100, 0}, false},
        {"scaled 2, inside the grown rectangle", 0, {2, 2, 1}, {0, 0}, {190, 0}, true},
        {"scaled 2, past it", 0, {2, 2, 1}, {0, 0}, {210, 0}, false},
        {"scaled 2, offset doubles", 0, {2, 2, 1}, {50, 0}, {290, 0}, true},
        {"scaled to zero", 0, {0, 0, 1}, {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = engine.CreateObject("Turned", canvas);
        parent->transform.rotationZ = c.rotation;
        parent->transform.localScale = c.scale;
        int clicks = 0;
        Button* b = MakeButton("B", parent, c.child, {200, 40}, &clicks);
        // Checks the hit test alone and then a whole tap, since both have to agree on where the
        // button is.
        EXPECT_EQ(events.HitTest(At(c.tap)) == b, c.hits);
        Tap(c.tap);
        EXPECT_EQ(clicks, c.hits ? 1 : 0);
        engine.DestroyImmediate(parent);
    }
}

TEST_F(EventSystemTest, ClippedChildrenAreNotHittableOutsideTheViewport) {
    // A 100 x 100 viewport at the centre; the button inside reaches from x 20 to x 120.
    auto* viewport = Make<Widget>("Viewport", canvas, {0, 0}, {100, 100});
    viewport->clipsChildren = true;
    int clicks = 0;
    Button* b = MakeButton("Entry", viewport->gameObject, {70, 0}, {100, 40}, &clicks);
    struct Case {
        Vec2 tap;
        bool hits;
    };
    // All four points lie on the button, and only the first two are also within the viewport,
    // which ends at x 50. The misses therefore come from the clip and not from the button's own
    // rectangle.
    const Case cases[] = {{{30, 0}, true}, {{49, 0}, true}, {{60, 0}, false}, {{110, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap.x);
        clicks = 0;
        EXPECT_EQ(events.HitTest(At(c.tap)) == b, c.hits);
        Tap(c.tap);
        EXPECT_EQ(clicks, c.hits ? 1 : 0);
    }
    // Without the clip the outer part answers as well.
    viewport->clipsChildren = false;
    EXPECT_EQ(events.HitTest(At({110, 0})), b);
}

TEST_F(EventSystemTest, NestedClipsIntersect) {
    // The outer clip spans x -100 to 100 and the inner one 0 to 200, so only 0 to 100 remains
    // visible. The button is wide enough to cover all the points tested. A plain widget is no
    // target itself, so a clipped point gives null and not the container.
    auto* outer = Make<Widget>("Outer", canvas, {0, 0}, {200, 200});
    outer->clipsChildren = true;
    auto* inner = Make<Widget>("Inner", outer->gameObject, {100, 0}, {200, 200});
    inner->clipsChildren = true;
    int clicks = 0;
    Button* b = MakeButton("Entry", inner->gameObject, {0, 0}, {400, 400}, &clicks);
    EXPECT_EQ(events.HitTest(At({50, 0})), b);         // inside both
    EXPECT_EQ(events.HitTest(At({-50, 0})), nullptr);  // inside the outer clip only
    EXPECT_EQ(events.HitTest(At({150, 0})), nullptr);  // inside the inner clip only
}

// --- overlays ---

TEST_F(EventSystemTest, OpenDropdownListTakesInputBeforeEverything) {
    auto* dd = Make<Dropdown>("Region", canvas, {0, 0}, {200, 40});
    // The closed box covers y -20 to 20 and each row is as tall as the box, 40, so three options
    // reach down to 140.
    dd->options = {"Delta", "Memphis", "Thebes"};
    int chosen = -1;
    dd->AddListener([&](int v) { chosen = v; });
    // A button drawn later, right where the list unfolds (list rows at y 20..60, 60..100, 100..140).
    int clicks = 0;
    // Covers y 40 to 160 and x -150 to 150. It is created after the dropdown and would win a
    // normal hit test over most of the list, yet it stays clear of the box itself.
    MakeButton("Under", canvas, {0, 100}, {300, 120}, &clicks);

    Tap({0, 0});
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(events.HitTest(At({0, 80})), dd);
    // y 80 lies in the row from 60 to 100, which is index 1. The listener receives that index,
    // value keeps it, and the choice folds the list.
    Tap({0, 80});  // the second row
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(dd->value, 1);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(clicks, 0);

    // Folded again, the button answers.
    Tap({0, 80});
    EXPECT_EQ(clicks, 1);

    // A tap outside the open list only folds it.
    Tap({0, 0});
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(events.HitTest(At({140, 150})), nullptr);  // the open list hides the tree
    // This point is beside and below the list but still on the button. The tap is used up by
    // folding the list, so the click count stays at 1 and the chosen value is kept.
    Tap({140, 150});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dd->value, 1);

    // Press on one row, release on another: nothing is chosen and the list stays.
    Tap({0, 0});
    chosen = -1;
    // y 40 is in the first row and 120 in the third. As with buttons, press and release have to
    // fall on the same row.
    Down({0, 40});
    Move({0, 120});
    Up({0, 120});
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(dd->IsExpanded());
    // The box itself folds it.
    Tap({0, 0});
    EXPECT_FALSE(dd->IsExpanded());
}

TEST_F(EventSystemTest, OpenListIgnoresTheClipsOfItsAncestors) {
    // The viewport ends at y 30, so it shows the box but cuts through the first row of the list.
    // An open list is hit in full all the same: y 120 is in the row from 100 to 140, index 2.
    auto* viewport = Make<Widget>("Viewport", canvas, {0, 0}, {300, 60});
    viewport->clipsChildren = true;
    auto* dd = Make<Dropdown>("Region", viewport->gameObject, {0, 0}, {200, 40});
    dd->options = {"Delta", "Memphis", "Thebes"};
    // Opens the list from code, so the test does not depend on a tap on the box.
    dd->Show();
    Tap({0, 120});  // the third row lies outside the viewport
    EXPECT_EQ(dd->value, 2);
}

// --- focus, keys and text ---

TEST_F(EventSystemTest, TextAndKeysGoToTheFocusedInputOnly) {
    auto* name = Make<TextInput>("Name", canvas, {0, -100}, {300, 50});
    auto* other = Make<TextInput>("Other", canvas, {0, 100}, {300, 50});
    std::vector<std::string> ended;
    // Listens to the first field only, so the size of this list counts how often that field's
    // editing ended. Edits ending in the other field leave no trace here.
    name->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    Send(InputEvent::TextTyped("x"));  // nothing focused
    EXPECT_EQ(name->text, "");
    EXPECT_EQ(events.FocusedInput(), nullptr);

    Tap({0, -100});
    ASSERT_EQ(events.FocusedInput(), name);
    // If this second tap took the focus away and gave it back, the list would already hold an
    // entry.
    Tap({0, -100});  // tapping the field being edited keeps editing
    EXPECT_TRUE(ended.empty());
    Send(InputEvent::TextTyped("Ra"));
    // Keys follow the focus just as text does: Ra loses its last letter and the other field is
    // untouched.
    Send(InputEvent::KeyPress(Key::Backspace));
    EXPECT_EQ(name->text, "R");
    EXPECT_EQ(other->text, "");

    // A press on the other field moves the focus there and ends the first edit.
    Tap({0, 100});
    EXPECT_EQ(ended, std::vector<std::string>{"R"});
    EXPECT_EQ(events.FocusedInput(), other);
    Send(InputEvent::TextTyped("Nut"));
    EXPECT_EQ(other->text, "Nut");
    EXPECT_EQ(name->text, "R");

    // A press on empty canvas ends editing; so does Enter.
    Tap({0, -100});
    Tap({0, 300});
    EXPECT_EQ(events.FocusedInput(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
    Tap({0, -100});
    Send(InputEvent::KeyPress(Key::Enter));
    EXPECT_EQ(events.FocusedInput(), nullptr);
    EXPECT_EQ(ended.size(), 3u);
    // The key still reaches the game.
    engine.PushInput(InputEvent::KeyPress(Key::Enter));
    // The key state is read right after the one frame that takes the event. No field has the focus
    // any more at this point.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(engine.GetKeyDown(Key::Enter));
}

}  // namespace
