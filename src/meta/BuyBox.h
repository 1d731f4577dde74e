#pragma once
// The buy button of one kind of box: buys one box for boxCost scarabs, or refuses with the no-sound and
// the refusal shake of the button and of sharedButton. Shows whether the player can pay, unless it is
// the detail panel's instance, whose look the panel keeps.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "model/CurrencyType.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
class ShopManager;

class BuyBox : public engine::Component {
  public:
    ShopManager* shopManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;
    int32_t boxCost = 0;
    CurrencyType currency = CurrencyType::ticket;
    engine::Image* buttonImage = nullptr;
    engine::Object* sharedButton = nullptr;  // shaken together with the button
    engine::SpritePtr activeButton, inactiveButton;
    engine::AudioClipPtr noSound;
    bool isItemDetail = false;

    // True when a box was bought. Refused, with nothing charged, when the scarabs do not cover the
    // price or no more boxes of the kind can be counted.
    bool BuySingleBox();
    void FixedUpdate() override;

  private:
    void Refuse();
};

}  // namespace kemet
