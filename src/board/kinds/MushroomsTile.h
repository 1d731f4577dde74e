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

  private:
    // Pays populationCostForFood for foodProduction and leaves a meadow; false (refused through
    // the action) when the action is not offered or cannot be paid.
    bool TradeForFood(bool offered, TileAction action);
};

}  // namespace kemet
