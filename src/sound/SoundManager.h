#pragma once
// The game's two audio channels (looping music, one-shot effects) and the music and effects volumes,
// kept in the stored settings and bound to the settings panel's sliders. One instance serves every
// scene: it is kept across scene loads and the copy each new menu scene brings removes itself.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"

namespace engine {
class ISettings;
class Object;
class Slider;
}  // namespace engine

namespace kemet {

class SoundManager : public engine::Component {
  public:
    static SoundManager* current;

    // The objects of the settings panel that GetSliders looks for.
    static constexpr const char* kMusicSliderName = "MusicSlider";
    static constexpr const char* kSfxSliderName = "SFXSlider";

    bool isMenu = false;
    // Taken from the engine's audio device when the manager wakes, unless set before.
    engine::AudioChannel* effectsSource = nullptr;
    engine::AudioChannel* musicSource = nullptr;
    engine::AudioClipPtr themeMusic;
    engine::AudioClipPtr menuMusic;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* soundEffectsSlider = nullptr;
    engine::AudioClipPtr clickSound;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Play(const engine::AudioClipPtr& clip);
    void PlayMusic(const engine::AudioClipPtr& clip, engine::AudioChannel* source);
    void MenuMusic();
    void GameSceneMusic();
    void PauseMusic();
    void UnpauseMusic();
    void SetMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    void OnSoundRelease();
    void PlaySoundOnRelease();
    void GetSliders();

    // The stored volumes, with their defaults when missing (or when there are no settings).
    float StoredMusicVolume() const;
    float StoredSfxVolume() const;
    static float MusicVolumeIn(const engine::ISettings* settings);
    static float SfxVolumeIn(const engine::ISettings* settings);
    // The bound sliders while their objects live; null once their scene is gone.
    engine::Slider* LiveMusicSlider();
    engine::Slider* LiveSoundEffectsSlider();

  private:
    // What a slider was bound to, so a slider of an unloaded scene is never touched again.
    struct Binding {
        engine::Object* object = nullptr;
        uint64_t objectId = 0;
        int listenerId = 0;
    };
    engine::ISettings* Settings() const;
    bool Alive(const Binding& binding) const;
    engine::Slider* Live(engine::Slider*& field, Binding& binding);
    void Bind(engine::Slider*& field, Binding& binding, engine::Slider* slider, float value, bool music);

    Binding musicBinding_;
    Binding sfxBinding_;
};

}  // namespace kemet
