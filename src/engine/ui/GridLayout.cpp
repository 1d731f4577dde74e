/*
 * Places active children on a grid centred on the object. Update compares a key of everything the
 * layout depends on with the key of the last run, and Layout runs again only when they differ.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/Object.h"

namespace engine {

namespace {
int LaidOut(const Object& o) {
    int n = 0;
    for (Object* c : o.children())
        if (c->activeSelf()) ++n;
    return n;
}
}  // namespace

Vec2 GridLayout::CellCentre(int index) const {
    int cols = columns > 0 ? columns : 1;
    // Rounds up to whole rows: 23 children in 10 columns give (23 + 9) / 10 = 3.
    return Centre(index, (LaidOut(*gameObject) + cols - 1) / cols);
}

Vec2 GridLayout::Centre(int index, int rows) const {
    // The grid is centred on the object; rows run downwards.
    int cols = columns > 0 ? columns : 1;
    // Ten columns of 48 without spacing are 480 wide, so column 0 is centred at -240 + 24 = -216.
    float totalW = cols * cellSize.x + (cols - 1) * spacing.x;
    float totalH = rows * cellSize.y + (rows > 0 ? rows - 1 : 0) * spacing.y;
    int col = index % cols, row = index / cols;
    return {-totalW / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
            -totalH / 2 + cellSize.y / 2 + row * (cellSize.y + spacing.y)};
}

GridLayout::Key GridLayout::KeyNow() const {
    return {gameObject->childrenVersion(), columns, cellSize, spacing};
}

void GridLayout::Update(float) {
    // A map's hundreds of cells stay where they are until a cell is swapped.
    if (!laidOut_ || !(key_ == KeyNow())) Layout();
}

void GridLayout::Layout() {
    laidOut_ = true;
    key_ = KeyNow();
    int cols = columns > 0 ? columns : 1;
    int rows = (LaidOut(*gameObject) + cols - 1) / cols;
    int i = 0;
    for (Object* c : gameObject->children()) {
        // Skipped without advancing i, so later children close the gap.
        if (!c->activeSelf()) continue;
        Vec2 p = Centre(i++, rows);
        c->transform.localPosition.x = p.x;
        c->transform.localPosition.y = p.y;
    }
}

}  // namespace engine
