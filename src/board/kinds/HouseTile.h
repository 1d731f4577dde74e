#pragma once
// Population producer; keeps the villa count.
#include "board/SingleTile.h"

namespace kemet {

class HouseTile : public SingleTile {
  public:
    // Recounts the villas plus on the map, and raises the villa quest counter for one.
    void Start() override;
    void Update(float dt) override;  // game speed
};

}  // namespace kemet
