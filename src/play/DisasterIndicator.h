#pragma once
// A disaster icon with a lit and an unlit picture.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class DisasterIndicator : public engine::Component {
  public:
    engine::SpritePtr activeSprite;
    engine::SpritePtr inactiveSprite;
    engine::Image* iconImage = nullptr;

    void DisasterOn();
    void DisasterOff();
};

}  // namespace kemet
