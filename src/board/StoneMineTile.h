#pragma once
// Stone producer; mountains beside or around it add.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class StoneMineTile : public SingleTile {
  public:
    bool isStoneMine = false;
    bool isMasonry = false;
    bool isStonework = false;
};

}  // namespace kemet
