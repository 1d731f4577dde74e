#pragma once
// Wood producer; trees beside it add.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class ForesterTile : public SingleTile {
  public:
    bool isSawMill = false;
    bool isWorkShop = false;
};

}  // namespace kemet
