// The two mute buttons read the stored volumes as the key table's mute helpers do: a missing volume
// counts as sound on (the first press mutes), a muted one unmutes to settings::kUnmutedVolume.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"
#include "sound/SoundManager.h"
#include "ui/MuteMusic.h"
#include "ui/MuteSound.h"

namespace kemet {
namespace {

// Runs the same check for both buttons, with the stored volume as the parameter. SetUp puts the
// volume into the settings, loads a scene with a SoundManager and the two buttons, and steps one
// frame so that the pictures settle. The test then reads the sprite, presses once, and checks the
// stored value and, a frame later, the new sprite. Image and Press choose the button by the case's
// key, so a case touches only one of them.
engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

struct Case {
    const char* name;
    FloatKey key;
    std::optional<float> stored;  // nothing stored: a fresh install
    bool showsPlaying;
    float afterPress;
};

class MuteButtonsTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Stored before the scene loads, so the buttons meet the value at their start. An empty
        // optional leaves the key absent, which is not the same as storing 0.
        if (GetParam().stored) settings::Set(settings_, GetParam().key, *GetParam().stored);
        engine_.services.audio = &audio_;
        engine_.services.settings = &settings_;
        // The builder runs inside LoadSceneNow, and the images and sprites are wired there before
        // the first step needs them.
        engine_.RegisterScene("Menu", [this](engine::Engine& e) {
            e.CreateObject("SoundManager")->AddComponent<SoundManager>();
            engine::Object* m = e.CreateObject("MuteMusic");
            music_ = m->AddComponent<MuteMusic>();
            music_->buttonImage = m->AddComponent<engine::Image>();
            music_->muteMusicSprite = muted_;
            music_->playMusicSprite = playing_;
            engine::Object* s = e.CreateObject("MuteSound");
            sound_ = s->AddComponent<MuteSound>();
            sound_->buttonImage = s->AddComponent<engine::Image>();
            sound_->muteMusicSprite = muted_;
            sound_->playMusicSprite = playing_;
        });
        engine_.LoadSceneNow("Menu");
        engine_.Step(1.0f / 60);
    }
    // The echo switch is shared by the whole process, so it is turned back on for the tests that
    // follow.
    void TearDown() override { engine::Log::SetEcho(true); }

    bool IsMusic() const { return GetParam().key.key == settings::musicVolume.key; }
    engine::Image* Image() const { return IsMusic() ? music_->buttonImage : sound_->buttonImage; }
    void Press() {
        if (IsMusic())
            music_->ChangeMusicVolume();
        else
            sound_->ChangeSoundVolume();
    }

    // The engine holds plain pointers to the settings and the audio device. Members are destroyed
    // in reverse order, so declaring these two first keeps them alive until the engine is gone.
    engine::MemorySettings settings_;
    engine::NullAudio audio_;
    engine::Engine engine_;
    engine::SpritePtr muted_ = Sprite("muted");
    engine::SpritePtr playing_ = Sprite("playing");
    MuteMusic* music_ = nullptr;
    MuteSound* sound_ = nullptr;
};

TEST_P(MuteButtonsTest, ShowsTheStoredVolumeAndPressToggles) {
    const Case& c = GetParam();
    EXPECT_EQ(Image()->sprite, c.showsPlaying ? playing_ : muted_);
    Press();
    // Get alone could not tell a stored value from a default; on a fresh install the press must
    // really write the key.
    ASSERT_TRUE(settings::Has(settings_, c.key.key));
    EXPECT_FLOAT_EQ(settings::Get(settings_, c.key), c.afterPress);
    // The picture is checked only after another frame, while the stored volume is checked right
    // after the press.
    engine_.Step(1.0f / 60);
    EXPECT_EQ(Image()->sprite, c.afterPress == settings::kMutedVolume ? muted_ : playing_);
}

// The 0.2 cases show that any sound above zero counts as on: the button shows the playing sprite
// and the press mutes. Only the stored 0 starts out muted and goes to kUnmutedVolume.
INSTANTIATE_TEST_SUITE_P(
    Volumes, MuteButtonsTest,
    ::testing::Values(Case{"MusicFresh", settings::musicVolume, std::nullopt, true, settings::kMutedVolume},
                      Case{"MusicMuted", settings::musicVolume, 0.0f, false, settings::kUnmutedVolume},
                      Case{"MusicLow", settings::musicVolume, 0.2f, true, settings::kMutedVolume},
                      Case{"SoundFresh", settings::sfxVolume, std::nullopt, true, settings::kMutedVolume},
                      Case{"SoundMuted", settings::sfxVolume, 0.0f, false, settings::kUnmutedVolume},
                      Case{"SoundLow", settings::sfxVolume, 0.2f, true, settings::kMutedVolume}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kemet
