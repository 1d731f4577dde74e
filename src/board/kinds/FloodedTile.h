#pragma once
// A flood lying on a cell: it lasts floodTimeMax (or the time it was given), spreads at most once to a
// neighbour with one less capacity, then drains and gives the flooded tile back.
#include <cstdint>

#include "board/SingleTile.h"

namespace kemet {

class FloodedTile : public SingleTile {
  public:
    // A child flood ends this much before the flood it came from.
    static constexpr float kChildFloodHeadStart = 0.5f;

    float floodTimeMax = 0;  // seconds
    float spreadTime = 0;    // seconds
    int32_t floodCapacity = 0;
    const engine::Template* revealEffectTemplate = nullptr;

    // Counts and logs the new flood; the timer is whatever the creator set.
    void Start() override;
    void Update(float dt) override;  // game speed

    void SetCapacity(int32_t initialCapacity);
    // 0 means the template's full duration.
    void SetFloodTime(float newFloodTime);
    engine::Object* RevealEffect() override;
};

}  // namespace kemet
