#pragma once
// Lays out the active children of its object as a grid in child order, row by row, each in a cell of
// cellSize: the map's tiles (child x * width + y is cell (x, y)). Inactive children take no place.
#include <cstdint>

#include "engine/ui/Widget.h"

namespace engine {

class GridLayout : public Widget {
  public:
    int columns = 10;
    Vec2 cellSize{48, 48};
    Vec2 spacing{0, 0};

    // Positions now (also done in every frame where the children or the grid changed).
    void Layout();
    void Start() override { Layout(); }
    void Update(float) override;
    // The local centre of the n-th laid-out cell.
    Vec2 CellCentre(int index) const;

  private:
    Vec2 Centre(int index, int rows) const;

    // What the last layout was made from.
    struct Key {
        uint64_t childrenVersion = 0;
        int columns = 0;
        Vec2 cellSize{}, spacing{};
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key KeyNow() const;
    bool laidOut_ = false;
    Key key_;
};

}  // namespace engine
