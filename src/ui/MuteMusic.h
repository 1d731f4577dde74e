#pragma once
// The settings panel's music mute button: shows the muted or playing look from the stored volume and
// toggles the music between silent and half volume. The scene wires the button's click to
// ChangeMusicVolume.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class MuteMusic : public engine::Component {
  public:
    engine::Image* buttonImage = nullptr;
    engine::SpritePtr muteMusicSprite;
    engine::SpritePtr playMusicSprite;

    void Update(float dt) override;
    void ChangeMusicVolume();
};

}  // namespace kemet
