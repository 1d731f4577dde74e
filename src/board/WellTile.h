#pragma once
// Well or apothecary: protects the cells around it from fire or plague.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class WellTile : public SingleTile {
  public:
    int32_t range = 0;  // kept from the template; the reach is always the diamond around the tile
};

}  // namespace kemet
