#pragma once
// Food producer; with isFarm, wheat beside it adds.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class FarmTile : public SingleTile {
  public:
    bool isFarm = false;
};

}  // namespace kemet
