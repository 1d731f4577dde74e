#pragma once
// A flood lying on a cell.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class FloodedTile : public SingleTile {
  public:
    float floodTimeMax = 0;  // seconds
    float spreadTime = 0;    // seconds
    int32_t floodCapacity = 0;
    const engine::Template* revealEffectTemplate = nullptr;
};

}  // namespace kemet
