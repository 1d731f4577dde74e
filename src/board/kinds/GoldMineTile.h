#pragma once
// Gold producer; with isTaxOffice, houses around add. isGoldMine and isMarketplace select no rule of
// their own: such a producer yields its base amount.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class GoldMineTile : public SingleTile {
  public:
    bool isGoldMine = false;
    bool isMarketplace = false;
    bool isTaxOffice = false;

    // Also raises the tax-office quest counter.
    void Start() override;
    void Update(float dt) override;  // real time

    int32_t CalculateRangeProduction() override;
    int32_t NumberOfAdjacentHouses() const;
    int32_t NumberOfAroundHouses() const;
};

}  // namespace kemet
