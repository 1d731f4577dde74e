/*
 * Draws the button from the stored music volume on each update, and on a press sends the opposite
 * volume to the sound manager. The press decides from the store and not from the sprite, so the
 * picture is only an output.
 */
#include "ui/MuteMusic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"

namespace kemet {

bool MuteShowsPlaying(const engine::ISettings* store, FloatKey volume) {
    // With no store the default for muting stands in, and the comparison below decides the look
    // from it.
    const float value = store ? settings::GetVolumeForMute(*store, volume) : settings::kVolumeDefaultForMute;
    return value != settings::kMutedVolume;
}

float MuteToggledVolume(const engine::ISettings* store, FloatKey volume) {
    return MuteShowsPlaying(store, volume) ? settings::kMutedVolume : settings::kUnmutedVolume;
}

void MuteMusic::Update(float) {
    if (!buttonImage) return;
    buttonImage->sprite = MuteShowsPlaying(engine().services.settings, settings::musicVolume)
                              ? playMusicSprite
                              : muteMusicSprite;
}

void MuteMusic::ChangeMusicVolume() {
    SoundManager* sound = SoundManager::current;
    if (!sound) {
        engine::Log::Warning("MuteMusic: no sound manager to change the music volume");
        return;
    }
    const float volume = MuteToggledVolume(engine().services.settings, settings::musicVolume);
    // Drawn from the new volume at once, without waiting for the next Update.
    if (buttonImage)
        buttonImage->sprite = volume == settings::kMutedVolume ? muteMusicSprite : playMusicSprite;
    sound->SetMusicVolume(volume);
    // Set without notifying, so moving the slider does not count as a second volume change. Its
    // value is read from the settings after the call above.
    if (engine::Slider* slider = sound->LiveMusicSlider())
        slider->SetValueWithoutNotify(SoundManager::MusicVolumeIn(engine().services.settings));
}

}  // namespace kemet
