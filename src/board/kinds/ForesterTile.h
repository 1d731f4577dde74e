#pragma once
// Wood producer; trees beside it add.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class ForesterTile : public SingleTile {
  public:
    bool isSawMill = false;
    bool isWorkShop = false;

    void Start() override;
    void Update(float dt) override;  // game speed

    int32_t CalculateRangeProduction() override;
    int32_t NumberOfAdjacentTrees() const;
    int32_t NumberOfAroundTrees() const;
};

}  // namespace kemet
