#pragma once
// Food source harvested or butchered once.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

struct TileTemplate;

class MushroomsTile : public SingleTile {
  public:
    int32_t populationCostForFood = 0;
    const TileTemplate* meadowTemplate = nullptr;

    void HarvestTile() override;
    void ButcherTile() override;
};

}  // namespace kemet
