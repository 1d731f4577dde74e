#include "ui/MuteMusic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"

namespace kemet {

namespace {

// Unmuting restores this, not the volume from before muting.
constexpr float kUnmutedVolume = 0.5f;

}  // namespace

void MuteMusic::Update(float) {
    if (!buttonImage) return;
    buttonImage->sprite =
        SoundManager::MusicVolumeIn(engine().services.settings) != 0.0f ? playMusicSprite : muteMusicSprite;
}

void MuteMusic::ChangeMusicVolume() {
    SoundManager* sound = SoundManager::current;
    if (!sound) {
        engine::Log::Warning("MuteMusic: no sound manager to change the music volume");
        return;
    }
    const bool muting = SoundManager::MusicVolumeIn(engine().services.settings) != 0.0f;
    if (buttonImage) buttonImage->sprite = muting ? muteMusicSprite : playMusicSprite;
    sound->SetMusicVolume(muting ? 0.0f : kUnmutedVolume);
    if (engine::Slider* slider = sound->LiveMusicSlider())
        slider->SetValueWithoutNotify(SoundManager::MusicVolumeIn(engine().services.settings));
}

}  // namespace kemet
