#pragma once
// The settings panel's effects mute button: the music button's twin for the effects volume (it keeps
// the music button's field names and shares its reading, MuteShowsPlaying). The scene wires the
// button's click to ChangeSoundVolume.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class MuteSound : public engine::Component {
  public:
    engine::Image* buttonImage = nullptr;
    engine::SpritePtr muteMusicSprite;
    engine::SpritePtr playMusicSprite;

    void Update(float dt) override;
    void ChangeSoundVolume();
};

}  // namespace kemet
