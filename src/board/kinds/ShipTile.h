#pragma once
// Producer of gold and food.
#include "board/SingleTile.h"

namespace kemet {

class ShipTile : public SingleTile {
  public:
    void Start() override;
    void Update(float dt) override;  // real time
};

}  // namespace kemet
