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
