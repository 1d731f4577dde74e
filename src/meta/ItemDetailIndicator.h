#pragma once
// The look of the detail panel's buy button: active while the player can pay the price on show.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class ShopManager;

class ItemDetailIndicator : public engine::Component {
  public:
    int32_t currentCost = 0;
    engine::SpritePtr activeButton, inactiveButton;

    // Wired by the scene.
    ShopManager* shopManager = nullptr;

    void FixedUpdate() override;
};

}  // namespace kemet
