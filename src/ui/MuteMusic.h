#pragma once
// The settings panel's music mute button: shows the muted or playing look from the stored volume and
// toggles the music between silent and the unmuted volume. The scene wires the button's click to
// ChangeMusicVolume.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"
#include "model/SettingsKeys.h"

namespace engine {
class Image;
class ISettings;
}  // namespace engine

namespace kemet {

// Shared by both mute buttons: a volume reads as playing unless it is stored as muted (a missing one
// counts as on, so the first press mutes); a press writes the other of kMutedVolume / kUnmutedVolume.
bool MuteShowsPlaying(const engine::ISettings* store, FloatKey volume);
float MuteToggledVolume(const engine::ISettings* store, FloatKey volume);

class MuteMusic : public engine::Component {
  public:
    engine::Image* buttonImage = nullptr;
    engine::SpritePtr muteMusicSprite;
    engine::SpritePtr playMusicSprite;

    void Update(float dt) override;
    void ChangeMusicVolume();
};

}  // namespace kemet
