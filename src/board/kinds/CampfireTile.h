#pragma once
// Producer of population and food.
#include "board/SingleTile.h"

namespace kemet {

class CampfireTile : public SingleTile {
  public:
    void Start() override;
    void Update(float dt) override;  // game speed
};

}  // namespace kemet
