#pragma once
// Food source harvested or butchered once.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class GameManager;
struct TileTemplate;

class MushroomsTile : public SingleTile {
  public:
    int32_t populationCostForFood = 0;
    const TileTemplate* meadowTemplate = nullptr;

    void HarvestTile() override;
    void ButcherTile() override;

  private:
    // Pays populationCostForFood for foodProduction and leaves a meadow; false (refused through
    // `refuse`) when the action is not offered or cannot be paid.
    bool TradeForFood(bool offered, void (GameManager::*refuse)());
};

}  // namespace kemet
