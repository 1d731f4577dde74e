// The grid layout places the active children in child order and skips the inactive ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/GridLayout.h"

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

// The layout runs again in the frame after any change of its children: each case changes them once
// and the cells must be where a fresh layout puts them.
TEST(GridLayoutTest, LaysOutAgainAfterEveryKindOfChildChange) {
    struct Case {
        const char* what;
        void (*change)(engine::Engine&, engine::Object* grid, std::vector<engine::Object*>& cells);
    };
    const Case cases[] = {
        {"a cell switched off", [](engine::Engine&, engine::Object*, auto& c) { c[0]->SetActive(false); }},
        {"a cell switched back on",
         [](engine::Engine& e, engine::Object*, auto& c) {
             c[0]->SetActive(false);
             e.Step(1 / 60.f);
             c[0]->SetActive(true);
         }},
        {"a cell moved", [](engine::Engine&, engine::Object*, auto& c) { c[3]->SetSiblingIndex(0); }},
        {"a cell added", [](engine::Engine& e, engine::Object* g, auto&) { e.CreateObject("new", g); }},
        {"a cell destroyed", [](engine::Engine& e, engine::Object*, auto& c) { e.DestroyImmediate(c[1]); }},
        {"a cell taken away", [](engine::Engine&, engine::Object*, auto& c) { c[2]->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        engine::Object* grid = e.CreateObject("grid");
        auto* layout = grid->AddComponent<engine::GridLayout>();
        layout->columns = 2;
        layout->cellSize = {10, 20};
        std::vector<engine::Object*> cells;
        for (int i = 0; i < 4; ++i)
            cells.push_back(e.CreateObject("c" + std::to_string(i), grid));
        e.Step(1 / 60.f);
        c.change(e, grid, cells);
        e.Step(1 / 60.f);
        int shown = 0;
        for (engine::Object* child : grid->children()) {
            if (!child->activeSelf()) continue;
            const engine::Vec2 want = layout->CellCentre(shown++);
            EXPECT_EQ(child->transform.localPosition, (engine::Vec3{want.x, want.y, 0})) << child->name;
        }
    }
}
