#pragma once
// The cells a building's range reaches, as the rules count them, as steps from the building (x, y):
// small, the 4 edge neighbours (a farm's wheat, a sawmill's or stone works' neighbours, a temple's
// gardens); medium, the ring of 8 (a workshop's trees, a masonry's mountains, a tax office's houses);
// large, the 12 within two steps (the reach of a well or an apothecary). In the map's neighbourhood
// orders (GetAdjacentTiles, GetTilesAround, GetTilesInRadius2); the range frame marks these cells and
// the encyclopedia names them.
#include <span>

#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet {

inline std::span<const GridCell> RangeCells(RangeSize size) {
    static constexpr GridCell kDiamond[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1},
                                            {1, 1}, {1, -1}, {0, 2}, {2, 0},  {-2, 0}, {0, -2}};
    switch (size) {
        case RangeSize::small:
            return std::span<const GridCell>(kDiamond, 4);
        case RangeSize::medium:
            return std::span<const GridCell>(kDiamond, 8);
        case RangeSize::large:
            return std::span<const GridCell>(kDiamond, 12);
        case RangeSize::none:
            break;
    }
    return {};
}

}  // namespace kemet
