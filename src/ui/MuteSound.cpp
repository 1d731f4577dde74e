#include "ui/MuteSound.h"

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

void MuteSound::Update(float) {
    if (!buttonImage) return;
    buttonImage->sprite =
        SoundManager::SfxVolumeIn(engine().services.settings) != 0.0f ? playMusicSprite : muteMusicSprite;
}

void MuteSound::ChangeSoundVolume() {
    SoundManager* sound = SoundManager::current;
    if (!sound) {
        engine::Log::Warning("MuteSound: no sound manager to change the effects volume");
        return;
    }
    const bool muting = SoundManager::SfxVolumeIn(engine().services.settings) != 0.0f;
    if (buttonImage) buttonImage->sprite = muting ? muteMusicSprite : playMusicSprite;
    sound->SetSoundEffectsVolume(muting ? 0.0f : kUnmutedVolume);
    if (engine::Slider* slider = sound->LiveSoundEffectsSlider())
        slider->SetValueWithoutNotify(SoundManager::SfxVolumeIn(engine().services.settings));
}

}  // namespace kemet
