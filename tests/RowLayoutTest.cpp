// The row layout keeps its shown children side by side, centred (or right-aligned), through every
// change of the children or of their widths, though it looks their widgets up again only on a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Widget.h"

namespace {

struct Row {
    engine::Engine e;
    engine::Object* row = e.CreateObject("row");
    engine::RowLayout* layout = row->AddComponent<engine::RowLayout>();
    std::vector<engine::Object*> members;

    engine::Object* Add(float width) {
        engine::Object* o = e.CreateObject("m" + std::to_string(members.size()), row);
        o->AddComponent<engine::Widget>()->size = {width, 10};
        members.push_back(o);
        return o;
    }
};

// Where a fresh walk over the children puts each shown child's centre.
void ExpectLaidOut(const Row& r) {
    std::vector<engine::Object*> shown;
    float total = 0;
    for (engine::Object* c : r.row->children()) {
        if (!c->activeSelf()) continue;
        shown.push_back(c);
        const auto* w = c->GetComponent<engine::Widget>();
        total += w ? w->size.x : 0;
    }
    if (shown.empty()) return;
    total += r.layout->spacing * static_cast<float>(shown.size() - 1);
    float x = r.layout->alignRight ? -total : -total / 2;
    for (engine::Object* c : shown) {
        const auto* w = c->GetComponent<engine::Widget>();
        const float width = w ? w->size.x : 0;
        EXPECT_FLOAT_EQ(c->transform.localPosition.x, x + width / 2) << c->name;
        x += width + r.layout->spacing;
    }
}

}  // namespace

TEST(RowLayoutTest, CentresTheShownChildrenOrPutsTheRowsEndAtZero) {
    Row r;
    r.layout->spacing = 4;
    r.Add(10);
    r.Add(20)->SetActive(false);
    r.Add(30);
    r.layout->Layout();
    // 10 + 4 + 30 = 44 wide, centred: from -22 to 22.
    EXPECT_FLOAT_EQ(r.members[0]->transform.localPosition.x, -17);
    EXPECT_FLOAT_EQ(r.members[2]->transform.localPosition.x, 7);
    r.layout->alignRight = true;
    r.layout->Layout();
    EXPECT_FLOAT_EQ(r.members[0]->transform.localPosition.x, -39);
    EXPECT_FLOAT_EQ(r.members[2]->transform.localPosition.x, -15);
}

// Each case changes the laid-out row once; the next frame must put every child where a fresh walk does.
TEST(RowLayoutTest, FollowsEveryChangeOfItsChildrenAndTheirWidths) {
    struct Case {
        const char* what;
        void (*change)(Row&);
    };
    const Case cases[] = {
        {"a child hidden", [](Row& r) { r.members[0]->SetActive(false); }},
        {"a hidden child shown", [](Row& r) { r.members[3]->SetActive(true); }},
        {"a child wider (a price's text grew)",
         [](Row& r) { r.members[1]->GetComponent<engine::Widget>()->size.x = 55; }},
        {"a child moved", [](Row& r) { r.members[2]->SetSiblingIndex(0); }},
        {"a child added", [](Row& r) { r.Add(12); }},
        {"a child destroyed", [](Row& r) { r.e.DestroyImmediate(r.members[1]); }},
        {"a child taken away", [](Row& r) { r.members[2]->SetParent(nullptr); }},
        {"a child without a widget gains one",
         [](Row& r) {
             engine::Object* bare = r.e.CreateObject("bare", r.row);
             r.e.Step(1 / 60.f);
             bare->AddComponent<engine::Widget>()->size = {40, 10};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row r;
        r.Add(10);
        r.Add(20);
        r.Add(30);
        r.Add(16)->SetActive(false);
        r.e.Step(1 / 60.f);
        c.change(r);
        r.e.Step(1 / 60.f);
        ExpectLaidOut(r);
    }
}
