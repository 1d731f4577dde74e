#pragma once
// The look of the buy button: active only when the player has strictly more scarabs than the price.
// With exactly the price the button looks inactive, yet the purchase goes through.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class UnlockCampaign : public engine::Component {
  public:
    int32_t unlockCost = 0;
    engine::SpritePtr activeBuyButton;
    engine::SpritePtr inactiveBuyButton;
    engine::Image* buyButton = nullptr;

    void SetUnlockCost(int32_t cost) { unlockCost = cost; }
    void Update(float dt) override;
};

}  // namespace kemet
