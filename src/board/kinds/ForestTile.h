#pragma once
// Forest: can be chopped; nothing else.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

struct TileTemplate;

class ForestTile : public SingleTile {
  public:
    int32_t populationCost = 0;
    const TileTemplate* meadowTemplate = nullptr;

    void ChopTile() override;
};

}  // namespace kemet
