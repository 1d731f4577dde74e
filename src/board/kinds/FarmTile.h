#pragma once
// Food producer; with isFarm, wheat beside it adds.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class FarmTile : public SingleTile {
  public:
    bool isFarm = false;

    void Start() override;
    void Update(float dt) override;  // game speed

    int32_t CalculateRangeProduction() override;
    int32_t NumberOfAdjacentWheat() const;
};

}  // namespace kemet
