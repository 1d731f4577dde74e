/*
 * Routes music and effects to two audio channels and keeps the stored volumes and the sliders in
 * step with them. The first manager to wake claims current and the device's channels; Start then
 * applies the stored volumes and begins the menu music. A slider move arrives through the listener
 * Bind installs and passes through a volume setter to both the channel and the settings. The
 * manager outlives scenes and the sliders do not, so GetSliders rebinds them by name and the Live
 * accessors drop a pointer whose object is gone.
 */
#include "sound/SoundManager.h"

#include "model/SettingsKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Slider.h"

namespace kemet {

SoundManager* SoundManager::current = nullptr;

void SoundManager::Awake() {
    if (current && current != this) {
        // The menu scene brings a copy on every load; the first one keeps serving.
        enabled = false;
        engine().Destroy(gameObject);
        return;
    }
    current = this;
    // Only a root object survives a scene load.
    if (gameObject->parent()) gameObject->SetParent(nullptr);
    gameObject->dontDestroyOnLoad = true;
    if (engine::IAudioDevice* audio = engine().services.audio) {
        // Each channel is filled in only when still null, so a source set beforehand wins.
        if (!effectsSource) effectsSource = &audio->effects();
        if (!musicSource) musicSource = &audio->music();
    } else if (!effectsSource || !musicSource) {
        engine::Log::Warning("SoundManager: no audio device, the game stays silent");
    }
}

void SoundManager::Start() {
    // A copy that lost in Awake must not bind sliders or restart the music.
    if (current != this) return;
    const float music = StoredMusicVolume();
    const float sfx = StoredSfxVolume();
    if (musicSlider) Bind(musicSlider, musicBinding_, musicSlider, music, true);
    if (soundEffectsSlider) Bind(soundEffectsSlider, sfxBinding_, soundEffectsSlider, sfx, false);
    if (effectsSource) effectsSource->SetVolume(sfx);
    if (musicSource) musicSource->SetVolume(music);
    MenuMusic();
}

void SoundManager::OnDestroy() {
    // A departing copy must leave the serving manager registered.
    if (current == this) current = nullptr;
}

void SoundManager::Play(const engine::AudioClipPtr& clip) {
    if (effectsSource) effectsSource->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip, engine::AudioChannel* source) {
    if (!source) return;
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}

void SoundManager::MenuMusic() {
    PlayMusic(menuMusic, musicSource);
}

void SoundManager::GameSceneMusic() {
    PlayMusic(themeMusic, musicSource);
}

void SoundManager::PauseMusic() {
    if (musicSource) musicSource->Pause();
}

void SoundManager::UnpauseMusic() {
    if (musicSource) musicSource->UnPause();
}

void SoundManager::SetMusicVolume(float volume) {
    // Clamped first, so the channel and the settings get the same value; either may be absent
    // without stopping the other.
    volume = engine::ClampVolume(volume);
    if (musicSource) musicSource->SetVolume(volume);
    if (engine::ISettings* settings = Settings()) settings::Set(*settings, settings::musicVolume, volume);
}

void SoundManager::SetSoundEffectsVolume(float volume) {
    volume = engine::ClampVolume(volume);
    if (effectsSource) effectsSource->SetVolume(volume);
    if (engine::ISettings* settings = Settings()) settings::Set(*settings, settings::sfxVolume, volume);
}

void SoundManager::OnSoundRelease() {
    Play(clickSound);
}

void SoundManager::PlaySoundOnRelease() {
    Play(clickSound);
}

void SoundManager::GetSliders() {
    auto sliderOf = [this](const char* name) -> engine::Slider* {
        engine::Object* object = engine().Find(name);
        if (!object) {
            engine::Log::Warning(std::string("SoundManager: no object named \"") + name + "\" in the scene");
            return nullptr;
        }
        auto* slider = object->GetComponent<engine::Slider>();
        if (!slider) engine::Log::Warning(std::string("SoundManager: \"") + name + "\" has no slider");
        return slider;
    };
    if (engine::Slider* slider = sliderOf(kMusicSliderName))
        Bind(musicSlider, musicBinding_, slider, StoredMusicVolume(), true);
    if (engine::Slider* slider = sliderOf(kSfxSliderName))
        Bind(soundEffectsSlider, sfxBinding_, slider, StoredSfxVolume(), false);
}

float SoundManager::StoredMusicVolume() const {
    return MusicVolumeIn(Settings());
}

float SoundManager::StoredSfxVolume() const {
    return SfxVolumeIn(Settings());
}

float SoundManager::MusicVolumeIn(const engine::ISettings* settings) {
    return settings ? settings::Get(*settings, settings::musicVolume) : settings::musicVolume.def;
}

float SoundManager::SfxVolumeIn(const engine::ISettings* settings) {
    return settings ? settings::Get(*settings, settings::sfxVolume) : settings::sfxVolume.def;
}

engine::Slider* SoundManager::LiveMusicSlider() {
    return Live(musicSlider, musicBinding_);
}

engine::Slider* SoundManager::LiveSoundEffectsSlider() {
    return Live(soundEffectsSlider, sfxBinding_);
}

// Null while the component has no game object, so the stored-volume getters answer with the
// defaults instead of reaching for the engine.
engine::ISettings* SoundManager::Settings() const {
    return gameObject ? engine().services.settings : nullptr;
}

bool SoundManager::Alive(const Binding& binding) const {
    // The stored pointer is compared but not followed, because its object may be destroyed.
    // Without the null test an empty binding would pass as alive whenever id 0 finds nothing, null
    // matching null.
    return binding.object && engine().FindById(binding.objectId) == binding.object;
}

engine::Slider* SoundManager::Live(engine::Slider*& field, Binding& binding) {
    // A field that was set but not yet bound has an empty binding, so it is cleared here as well.
    if (field && !Alive(binding)) {
        // The slider went with its scene.
        field = nullptr;
        binding = Binding{};
    }
    return field;
}

void SoundManager::Bind(engine::Slider*& field, Binding& binding, engine::Slider* slider, float value,
                        bool music) {
    // Opening the panel again binds the same slider again: keep one listener on it, not one per opening.
    if (Alive(binding) && field == slider) slider->onValueChanged.RemoveListener(binding.listenerId);
    field = slider;
    // Shows the stored volume without notifying, so that opening a panel is not handled as a
    // change by the player.
    slider->SetValueWithoutNotify(value);
    binding.object = slider->gameObject;
    binding.objectId = slider->gameObject->id();
    // The check against current compares only the captured address, so a call arriving after this
    // manager is gone returns before using a member.
    binding.listenerId = slider->AddListener([this, music](float v) {
        if (current != this) return;
        if (music)
            SetMusicVolume(v);
        else
            SetSoundEffectsVolume(v);
    });
    // Assigned rather than added, so a rebind replaces the handler and needs no id to remove it.
    slider->onRelease = [this] {
        if (current == this) OnSoundRelease();
    };
}

}  // namespace kemet
