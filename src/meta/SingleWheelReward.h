#pragma once
// One sector of a spin wheel: the prize it grants and the wheel angle at which it sits under the pointer.
#include <cstdint>

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"
#include "meta/Reward.h"

namespace kemet {

class SingleWheelReward : public engine::Component {
  public:
    Reward reward = Reward::Scarab;
    int32_t quantity = 0;
    float degree = 0;  // the wheel's z angle that brings this sector under the pointer
    std::string icon;  // the sector's picture, as the art names it (a rich-text sprite tag's name)
    engine::SpritePtr iconSprite;

    // Adds quantity to the stored count of the prize's kind (the scarab balance or a box count). False,
    // with nothing stored, when there are no settings or the count would go past the largest int.
    bool Resolve();
};

}  // namespace kemet
