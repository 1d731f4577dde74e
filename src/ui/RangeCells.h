#pragma once
// How many tiles across a range outline is, as the map draws it when a building is chosen and as the
// encyclopedia reports it; 0 for no range.
#include "model/TileType.h"

namespace kemet {

constexpr int RangeCells(RangeSize size) {
    switch (size) {
        case RangeSize::small:
            return 3;
        case RangeSize::medium:
            return 5;
        case RangeSize::large:
            return 7;
        case RangeSize::none:
            break;
    }
    return 0;
}

}  // namespace kemet
