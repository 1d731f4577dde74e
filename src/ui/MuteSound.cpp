/*
 * Runs the effects volume through the two helpers the music button uses: Update redraws the sprite
 * from the stored volume, and a press sends the other volume to the sound manager, then brings the
 * slider into line.
 */
#include "ui/MuteSound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"
#include "ui/MuteMusic.h"

namespace kemet {

void MuteSound::Update(float) {
    if (!buttonImage) return;
    buttonImage->sprite =
        MuteShowsPlaying(engine().services.settings, settings::sfxVolume) ? playMusicSprite : muteMusicSprite;
}

void MuteSound::ChangeSoundVolume() {
    SoundManager* sound = SoundManager::current;
    if (!sound) {
        engine::Log::Warning("MuteSound: no sound manager to change the effects volume");
        return;
    }
    const float volume = MuteToggledVolume(engine().services.settings, settings::sfxVolume);
    if (buttonImage)
        buttonImage->sprite = volume == settings::kMutedVolume ? muteMusicSprite : playMusicSprite;
    sound->SetSoundEffectsVolume(volume);
    // There may be no slider; one that exists is set silently, from the settings as they stand
    // after the change.
    if (engine::Slider* slider = sound->LiveSoundEffectsSlider())
        slider->SetValueWithoutNotify(SoundManager::SfxVolumeIn(engine().services.settings));
}

}  // namespace kemet
