#pragma once
// Gold producer; with isTaxOffice, houses around add.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class GoldMineTile : public SingleTile {
  public:
    bool isGoldMine = false;
    bool isMarketplace = false;
    bool isTaxOffice = false;
};

}  // namespace kemet
