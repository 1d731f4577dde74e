#pragma once
// Stone producer; mountains beside or around it add. isStoneMine selects no rule of its own.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class StoneMineTile : public SingleTile {
  public:
    bool isStoneMine = false;
    bool isMasonry = false;
    bool isStonework = false;

    void Start() override;
    void Update(float dt) override;  // real time

    int32_t CalculateRangeProduction() override;
    int32_t NumberOfAdjacentMountains() const;
    int32_t NumberOfAroundMountains() const;
};

}  // namespace kemet
