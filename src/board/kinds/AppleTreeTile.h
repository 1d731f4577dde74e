#pragma once
// Fruit tree: harvested in place, regrows its fruit; can be chopped.
#include <cstdint>
#include <string>

#include "board/SingleTile.h"

namespace kemet {

struct TileTemplate;

class AppleTreeTile : public SingleTile {
  public:
    int32_t populationCostForFood = 0;
    int32_t populationCostForWood = 0;
    const TileTemplate* meadowTemplate = nullptr;
    std::string appleTreeFullSprite;
    std::string appleTreeEmptySprite;

    void Start() override;
    // Regrowth on game time; a burning tree neither ripens nor counts down.
    void Update(float dt) override;

    void ChopTile() override;
    void HarvestTile() override;
};

}  // namespace kemet
