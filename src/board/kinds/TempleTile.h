#pragma once
// Faith producer; gardens beside it add.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class TempleTile : public SingleTile {
  public:
    void Start() override;
    void Update(float dt) override;  // real time

    int32_t CalculateRangeProduction() override;
    int32_t NumberOfAdjacentGardens() const;
};

}  // namespace kemet
