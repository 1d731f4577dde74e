// The sound manager: volumes from the stored settings, the mute buttons and sliders, music across
// scene loads, and one manager per game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sound/SoundManager.h"
#include "ui/MuteMusic.h"
#include "ui/MuteSound.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioEvent;
using kemet::MuteMusic;
using kemet::MuteSound;
using kemet::SoundManager;

namespace {

// At 1000 samples a second the length is easy to work out: 0.05 seconds gives 50 samples. The
// music clips last 30 seconds, longer than any test advances the clock, so their position does not
// wrap round.
AudioClipPtr Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 100);
    return clip;
}

// The name lets a table of cases state the expected look as text.
engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

// What the menu's own start does with the music (the menu manager's part).
class MenuMusicStarter : public engine::Component {
  public:
    // Runs at start and not on creation, when the scene is fully built and the manager has already
    // made itself current. Without a manager it does nothing.
    void Start() override {
        if (SoundManager::current) SoundManager::current->MenuMusic();
    }
};

// The loading screen of the game scene starts the game music.
class GameMusicStarter : public engine::Component {
  public:
    void Start() override {
        if (SoundManager::current) SoundManager::current->GameSceneMusic();
    }
};

// The menu scene with its settings panel, built as the scene builder builds it, and the game scene.
// Settings and audio outlive each Engine, as the disk and the sound card outlive the app.
class SoundTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        Launch();
    }
    void TearDown() override {
        // Destroying the engine must also clear the static pointer. Otherwise the next test would
        // begin with a pointer to a dead manager.
        engine_.reset();
        EXPECT_EQ(SoundManager::current, nullptr);
        engine::Log::SetEcho(true);
    }

    // A fresh start of the app on the same stored settings.
    void Launch() {
        // The old engine has to go before the audio it points to is replaced. Its end also clears
        // the current manager, so the new scene's own manager can take that role.
        engine_.reset();
        // A new audio object has no clip and no volumes from the last run, so what a test hears
        // after a launch comes from the stored settings or the defaults.
        audio_ = std::make_unique<engine::NullAudio>();
        engine_ = std::make_unique<engine::Engine>();
        engine_->services.audio = audio_.get();
        engine_->services.settings = &settings_;
        engine_->RegisterScene("MenuScene", [this](engine::Engine& e) { BuildMenu(e); });
        engine_->RegisterScene("GameScene", [](engine::Engine& e) {
            e.CreateObject("LoadingScreen")->AddComponent<GameMusicStarter>();
        });
        // The load builds the scene at once, and the frame after it lets the components start,
        // which applies the volumes and begins the menu music.
        engine_->LoadSceneNow("MenuScene");
        engine_->Step(1.0f / 60);
    }

    // Runs on each load of the menu and points the slider, button and mute members at the newest
    // objects. It also creates a manager each time, which is a surplus one when an earlier manager
    // has survived the load.
    void BuildMenu(engine::Engine& e) {
        engine::Object* soundObject = e.CreateObject("SoundManager");
        auto* sound = soundObject->AddComponent<SoundManager>();
        sound->menuMusic = menuClip_;
        sound->themeMusic = themeClip_;
        sound->clickSound = clickClip_;
        engine::Object* panel = e.CreateObject("SettingsPanel");
        // The manager looks for "MusicSlider" and "SFXSlider" by name when it binds a new menu's
        // sliders, so these names must stay as they are.
        musicSlider_ = e.CreateObject("MusicSlider", panel)->AddComponent<engine::Slider>();
        sfxSlider_ = e.CreateObject("SFXSlider", panel)->AddComponent<engine::Slider>();
        sound->musicSlider = musicSlider_;
        sound->soundEffectsSlider = sfxSlider_;
        muteMusic_ =
            MuteButton<MuteMusic>(e, panel, "MuteMusic", &MuteMusic::ChangeMusicVolume, musicButton_);
        muteSound_ = MuteButton<MuteSound>(e, panel, "MuteSound", &MuteSound::ChangeSoundVolume, sfxButton_);
        e.CreateObject("MenuManager")->AddComponent<MenuMusicStarter>();
    }

    // Builds either mute button from the same parts. The method to call comes as a member pointer,
    // and the created button goes back through the last parameter.
    template <class T>
    T* MuteButton(engine::Engine& e, engine::Object* parent, const char* name, void (T::*press)(),
                  engine::Button*& button) {
        engine::Object* o = e.CreateObject(name, parent);
        auto* image = o->AddComponent<engine::Image>();
        button = o->AddComponent<engine::Button>();
        auto* mute = o->AddComponent<T>();
        mute->buttonImage = image;
        mute->muteMusicSprite = muted_;
        mute->playMusicSprite = playing_;
        // The listener keeps a plain pointer to the mute component. Both sit on the same object,
        // so neither outlasts the scene without the other.
        button->AddListener([mute, press] { (mute->*press)(); });
        return mute;
    }

    // Asks the audio object on each call, since a launch replaces it and a stored reference would
    // then dangle.
    engine::NullAudioChannel& music() { return audio_->music(); }
    engine::NullAudioChannel& effects() { return audio_->effects(); }

    // Walks every root object, including one that survived a scene load, and collects into one
    // list. That is how a test proves that a surplus manager is really gone and not just no longer
    // current.
    std::vector<SoundManager*> SoundManagers() const {
        std::vector<SoundManager*> out;
        for (engine::Object* root : engine_->roots())
            root->GetComponentsInChildren(out);
        return out;
    }

    // Launch leaves this alone, so values written before a launch are there after it. It is
    // declared before the audio and the engine and is therefore destroyed after both.
    engine::MemorySettings settings_;
    std::unique_ptr<engine::NullAudio> audio_;
    std::unique_ptr<engine::Engine> engine_;
    AudioClipPtr menuClip_ = Clip("menu", 30);
    AudioClipPtr themeClip_ = Clip("theme", 30);
    AudioClipPtr clickClip_ = Clip("click", 0.05);
    engine::SpritePtr muted_ = Sprite("muted");
    engine::SpritePtr playing_ = Sprite("playing");
    engine::Slider* musicSlider_ = nullptr;
    engine::Slider* sfxSlider_ = nullptr;
    MuteMusic* muteMusic_ = nullptr;
    MuteSound* muteSound_ = nullptr;
    engine::Button* musicButton_ = nullptr;
    engine::Button* sfxButton_ = nullptr;
};

// The two volumes side by side: everything one does, the other does with its own key, slider, channel
// and mute button.
struct Volume {
    const char* key;
    // Member pointers and not plain ones, because each launch builds new sliders and buttons.
    // Resolving them on the test object at the moment of use gives the newest widget.
    engine::Slider* SoundTest::*slider;
    engine::Button* SoundTest::*button;
    engine::NullAudioChannel& (SoundTest::*channel)();
    engine::Image* (*image)(SoundTest&);
};

// The fixture's members are public so that this function, which stands outside the class, can name
// them. The lambdas capture nothing, which lets them convert to plain function pointers.
std::vector<Volume> Volumes() {
    return {
        {"musicVolume", &SoundTest::musicSlider_, &SoundTest::musicButton_, &SoundTest::music,
         [](SoundTest& t) { return t.muteMusic_->buttonImage; }},
        {"sfxVolume", &SoundTest::sfxSlider_, &SoundTest::sfxButton_, &SoundTest::effects,
         [](SoundTest& t) { return t.muteSound_->buttonImage; }},
    };
}

TEST_F(SoundTest, FirstLaunchPlaysAtTheDefaultVolumes) {
    ASSERT_NE(SoundManager::current, nullptr);
    // The manager must use the audio service's own two channels, or the volume checks below would
    // look at channels nobody plays on.
    EXPECT_EQ(SoundManager::current->musicSource, &music());
    EXPECT_EQ(SoundManager::current->effectsSource, &effects());
    EXPECT_FLOAT_EQ(music().volume(), 0.35f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.8f);
    EXPECT_FLOAT_EQ(musicSlider_->value, 0.35f);
    EXPECT_FLOAT_EQ(sfxSlider_->value, 0.8f);
    // Ends the test here if there is no clip, since the next line reads its name.
    ASSERT_NE(music().clip(), nullptr);
    EXPECT_EQ(music().clip()->name, "menu");
    EXPECT_TRUE(music().loop());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(muteMusic_->buttonImage->sprite, playing_);
    EXPECT_EQ(muteSound_->buttonImage->sprite, playing_);
    // Nothing stored until the player changes something.
    EXPECT_FALSE(settings_.HasKey("musicVolume"));
    EXPECT_FALSE(settings_.HasKey("sfxVolume"));
}

TEST_F(SoundTest, StoredVolumesAreAppliedAtStart) {
    struct Case {
        float music, sfx;
        const char* musicLook;
        const char* sfxLook;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0.6f, "muted", "playing"},
                                           {0.9f, 0.0f, "playing", "muted"},
                                           {0.2f, 1.0f, "playing", "playing"}}) {
        settings_.SetFloat("musicVolume", c.music);
        settings_.SetFloat("sfxVolume", c.sfx);
        // Stored volumes are read when the manager starts, so each case needs a launch after
        // writing them. A volume of 0 gives the muted look, and the two others the playing one.
        Launch();
        EXPECT_FLOAT_EQ(music().volume(), c.music);
        EXPECT_FLOAT_EQ(effects().volume(), c.sfx);
        EXPECT_FLOAT_EQ(musicSlider_->value, c.music);
        EXPECT_FLOAT_EQ(sfxSlider_->value, c.sfx);
        EXPECT_EQ(muteMusic_->buttonImage->sprite->name, c.musicLook);
        EXPECT_EQ(muteSound_->buttonImage->sprite->name, c.sfxLook);
    }
}

TEST_F(SoundTest, MuteButtonsToggleBetweenSilentAndHalf) {
    for (const Volume& v : Volumes()) {
        SCOPED_TRACE(v.key);
        // These pointers stay good for the whole pass because the test does not launch again.
        engine::Slider* slider = this->*v.slider;
        engine::Button* button = this->*v.button;
        // Starting from a stored volume that is not the default: unmuting does not bring it back.
        slider->SetValue(0.7f);
        ASSERT_TRUE(button->Press());
        // The fallback of -1 cannot be a volume, so a key that was not stored cannot pass for a
        // stored 0.
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key, -1), 0.0f);
        EXPECT_FLOAT_EQ(slider->value, 0.0f);
        EXPECT_FLOAT_EQ((this->*v.channel)().volume(), 0.0f);
        // The press itself changes the picture, before any frame has run. The frame after it must
        // not turn it back, since the button also derives its look from the volume on each frame.
        EXPECT_EQ(v.image(*this)->sprite, muted_);
        engine_->Step(1.0f / 60);
        EXPECT_EQ(v.image(*this)->sprite, muted_) << "the per-frame look agrees";

        ASSERT_TRUE(button->Press());
        // The volume was 0.7 before muting, so 0.5 shows that a fixed level is used and the old
        // one is not remembered.
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key, -1), 0.5f);
        EXPECT_FLOAT_EQ(slider->value, 0.5f);
        EXPECT_FLOAT_EQ((this->*v.channel)().volume(), 0.5f);
        EXPECT_EQ(v.image(*this)->sprite, playing_);
        engine_->Step(1.0f / 60);
        EXPECT_EQ(v.image(*this)->sprite, playing_);
    }
}

TEST_F(SoundTest, MovingASliderStoresAtOnceAndSurvivesARestart) {
    for (const Volume& v : Volumes()) {
        SCOPED_TRACE(v.key);
        (this->*v.slider)->SetValue(0.62f);
        // Read back with no frame in between: the slider's listener stores the value and sets the
        // channel during the call.
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key, -1), 0.62f);
        EXPECT_FLOAT_EQ((this->*v.channel)().volume(), 0.62f);
        // The sliders are new after this, so the lines below resolve them again through the member
        // pointer.
        Launch();
        EXPECT_FLOAT_EQ((this->*v.slider)->value, 0.62f);
        EXPECT_FLOAT_EQ((this->*v.channel)().volume(), 0.62f);
        // Dragging to the far end and to zero: the slider's own range is what gets stored.
        (this->*v.slider)->SetValue(1.0f);
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key, -1), 1.0f);
        (this->*v.slider)->SetValue(0.0f);
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key, -1), 0.0f);
        EXPECT_EQ(v.image(*this)->sprite, playing_) << "the look changes on the next frame";
        // Moving a slider does not touch the button's picture, unlike a press. The picture catches
        // up when the next frame compares the volume with 0.
        engine_->Step(1.0f / 60);
        EXPECT_EQ(v.image(*this)->sprite, muted_);
    }
}

TEST_F(SoundTest, VolumeSettersClampAndStore) {
    struct Case {
        float given, stored;
    };
    // Clamping has to come before storing, so that the setting and the channel agree: 1.7 is kept
    // as 1 in both, and -0.3 as 0.
    for (const Case& c : std::vector<Case>{{0.25f, 0.25f}, {1.7f, 1.0f}, {-0.3f, 0.0f}}) {
        SoundManager::current->SetMusicVolume(c.given);
        SoundManager::current->SetSoundEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(settings_.GetFloat("musicVolume", -1), c.stored) << c.given;
        EXPECT_FLOAT_EQ(settings_.GetFloat("sfxVolume", -1), c.stored) << c.given;
        EXPECT_FLOAT_EQ(music().volume(), c.stored) << c.given;
        EXPECT_FLOAT_EQ(effects().volume(), c.stored) << c.given;
    }
}

TEST_F(SoundTest, ReturningToTheMenuKeepsOneManagerAndRestartsTheMenuMusic) {
    SoundManager* first = SoundManager::current;
    // A volume other than the default of 0.35, so it can be told whether the manager kept it
    // through both loads.
    musicSlider_->SetValue(0.4f);
    audio_->Advance(5.0);

    ASSERT_TRUE(engine_->LoadScene("GameScene"));
    // LoadScene only asks for the change. The first frame makes the switch and the second lets the
    // new scene's objects start, so a single frame would be too early to check the music.
    engine_->Step(1.0f / 60);  // loads
    engine_->Step(1.0f / 60);  // the loading screen starts
    EXPECT_EQ(SoundManager::current, first);
    EXPECT_EQ(music().clip(), themeClip_);
    EXPECT_TRUE(music().isPlaying());
    // The manager outlives the menu but its sliders do not, so it has to drop its pointer before
    // anything could use a destroyed slider.
    EXPECT_EQ(first->LiveMusicSlider(), nullptr) << "the menu's slider went with its scene";
    EXPECT_EQ(first->musicSlider, nullptr);
    audio_->Advance(3.0);
    // The theme began from its own start: 3 seconds, and not 8 with the menu music's 5 added.
    EXPECT_NEAR(music().position(), 3.0, 1e-9);

    // Drops the events of the first load, so the exact comparison below covers just the way back
    // to the menu.
    audio_->ClearEvents();
    ASSERT_TRUE(engine_->LoadScene("MenuScene"));
    engine_->Step(1.0f / 60);
    engine_->Step(1.0f / 60);
    EXPECT_EQ(SoundManager::current, first);
    // The menu was built again with its own manager. After these frames the surviving one must be
    // the sole manager left.
    EXPECT_EQ(SoundManagers(), std::vector<SoundManager*>{first});
    EXPECT_EQ(music().clip(), menuClip_);
    EXPECT_DOUBLE_EQ(music().position(), 0.0);
    EXPECT_TRUE(music().isPlaying());
    // The copy that came with the scene did nothing before it went: one restart, no volume changes.
    const std::vector<AudioEvent> want = {{"music", "stop", "theme", 0.4f}, {"music", "play", "menu", 0.4f}};
    // Compares the full list, so one extra event would fail. The last number in each event is the
    // channel's volume at that moment.
    EXPECT_EQ(audio_->events(), want);
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
}

TEST_F(SoundTest, GetSlidersBindsTheSlidersOfANewMenu) {
    SoundManager* sound = SoundManager::current;
    // Written straight to the settings, past the running manager, whose channels still hold the
    // defaults. The sliders can show 0.3 and 0.45 below only if GetSliders reads the stored
    // values.
    settings_.SetFloat("musicVolume", 0.3f);
    settings_.SetFloat("sfxVolume", 0.45f);
    engine_->LoadSceneNow("GameScene");
    engine_->LoadSceneNow("MenuScene");
    engine_->Step(1.0f / 60);
    // The new scene's sliders start at what the scene builder gave them.
    EXPECT_FLOAT_EQ(musicSlider_->value, 0.0f);
    // The menu's own manager had these sliders wired to it but was removed before it bound them,
    // and the surviving one waits until GetSliders is called.
    EXPECT_EQ(musicSlider_->ListenerCount(), 0u);

    sound->GetSliders();
    sound->GetSliders();  // the panel opened twice: still one listener each
    for (const Volume& v : Volumes()) {
        SCOPED_TRACE(v.key);
        engine::Slider* slider = this->*v.slider;
        EXPECT_FLOAT_EQ(slider->value, settings_.GetFloat(v.key));
        // Binding has to replace the earlier listener and not add to it, or each opening of the
        // panel would make one move store its value once more.
        EXPECT_EQ(slider->ListenerCount(), 1u);
        slider->SetValue(0.77f);
        EXPECT_FLOAT_EQ(settings_.GetFloat(v.key), 0.77f);
        EXPECT_FLOAT_EQ((this->*v.channel)().volume(), 0.77f);
    }
    EXPECT_EQ(sound->LiveMusicSlider(), musicSlider_);
    EXPECT_EQ(sound->LiveSoundEffectsSlider(), sfxSlider_);
    // The mute buttons move the new sliders.
    ASSERT_TRUE(musicButton_->Press());
    EXPECT_FLOAT_EQ(musicSlider_->value, 0.0f);
}

TEST_F(SoundTest, GetSlidersWithoutAPanelBindsNothing) {
    // The game scene has no sliders at all, so both lookups fail. Each is logged by name and
    // leaves its pointer null.
    engine_->LoadSceneNow("GameScene");
    engine::Log::Clear();
    SoundManager::current->GetSliders();
    EXPECT_EQ(SoundManager::current->LiveMusicSlider(), nullptr);
    EXPECT_EQ(SoundManager::current->LiveSoundEffectsSlider(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("no object named \"MusicSlider\""));
    EXPECT_TRUE(engine::Log::Contains("no object named \"SFXSlider\""));
    // The mute buttons of a scene without sliders still work.
    SoundManager::current->SetMusicVolume(0.0f);
    EXPECT_FLOAT_EQ(settings_.GetFloat("musicVolume", -1), 0.0f);
}

TEST_F(SoundTest, EffectsAndMusicControls) {
    SoundManager* sound = SoundManager::current;
    audio_->ClearEvents();
    // The first call names its clip, while the next two take the manager's own click sound. All
    // three count as sounding because the audio clock is not advanced.
    sound->Play(clickClip_);
    sound->OnSoundRelease();
    sound->PlaySoundOnRelease();
    EXPECT_EQ(effects().oneShotsSounding(), 3);
    sound->PauseMusic();
    EXPECT_FALSE(music().isPlaying());
    sound->UnpauseMusic();
    EXPECT_TRUE(music().isPlaying());
    // The channel is a parameter, so music can loop on the effects channel too. The music channel
    // keeps its menu clip and gets no event from this.
    sound->PlayMusic(themeClip_, &effects());
    EXPECT_EQ(effects().clip(), themeClip_);
    EXPECT_TRUE(effects().loop());
    const std::vector<AudioEvent> want = {
        {"effects", "oneshot", "click", 0.8f}, {"effects", "oneshot", "click", 0.8f},
        {"effects", "oneshot", "click", 0.8f}, {"music", "pause", "menu", 0.35f},
        {"music", "unpause", "menu", 0.35f},   {"effects", "play", "theme", 0.8f},
    };
    EXPECT_EQ(audio_->events(), want);
    // Releasing a dragged slider clicks.
    audio_->ClearEvents();
    engine::PointerEventData e;
    // Zero is the middle of the slider in its own coordinates. The press may change the music
    // volume and so add events before the click, which is why only the last event is checked.
    e.local = {0, 0};
    ASSERT_TRUE(musicSlider_->OnPointerDown(e));
    musicSlider_->OnPointerUp(e, true);
    ASSERT_FALSE(audio_->events().empty());
    EXPECT_EQ(audio_->events().back(), (AudioEvent{"effects", "oneshot", "click", 0.8f}));
}

TEST_F(SoundTest, ASecondManagerInTheSameSceneRemovesItself) {
    SoundManager* first = SoundManager::current;
    audio_->ClearEvents();
    engine::Object* copy = engine_->CreateObject("SoundManager (copy)");
    // The copy gets another clip, so if it did start, the theme would show up among the events.
    copy->AddComponent<SoundManager>()->menuMusic = themeClip_;
    // The first manager keeps its place as soon as the copy is added, before any frame. The copy
    // itself is gone after the step below.
    EXPECT_EQ(SoundManager::current, first);
    engine_->Step(1.0f / 60);
    EXPECT_EQ(SoundManagers(), std::vector<SoundManager*>{first});
    EXPECT_TRUE(audio_->events().empty()) << "the copy never started";
}

TEST_F(SoundTest, AManagerBuiltUnderAParentStillSurvivesLoads) {
    // Launch would build the menu with a manager of its own, so the engine is set up by hand,
    // again with the old one gone before its audio.
    engine_.reset();
    audio_ = std::make_unique<engine::NullAudio>();
    engine_ = std::make_unique<engine::Engine>();
    engine_->services.audio = audio_.get();
    engine_->services.settings = &settings_;
    engine_->RegisterScene("Nested", [this](engine::Engine& e) {
        engine::Object* managers = e.CreateObject("Managers");
        // The parent belongs to the scene and goes with it. A manager that stayed below it would
        // be destroyed too, so it has to move to the root before it is kept across loads.
        e.CreateObject("SoundManager", managers)->AddComponent<SoundManager>()->menuMusic = menuClip_;
    });
    engine_->RegisterScene("Empty", [](engine::Engine&) {});
    engine_->LoadSceneNow("Nested");
    SoundManager* sound = SoundManager::current;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject->parent(), nullptr);
    EXPECT_TRUE(sound->gameObject->dontDestroyOnLoad);
    // The empty scene brings no manager, so the pointer can be right only if the old manager
    // itself lived on.
    engine_->LoadSceneNow("Empty");
    EXPECT_EQ(SoundManager::current, sound);
}

TEST_F(SoundTest, MuteButtonsWithoutASoundManagerOnlyShowTheLook) {
    // Ending the first engine removes its manager, and nothing in this test creates another.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->services.settings = &settings_;
    settings_.SetFloat("musicVolume", 0.0f);
    engine::Object* o = engine_->CreateObject("MuteMusic");
    auto* mute = o->AddComponent<MuteMusic>();
    mute->buttonImage = o->AddComponent<engine::Image>();
    mute->muteMusicSprite = muted_;
    mute->playMusicSprite = playing_;
    // The muted look comes from the stored volume of 0 alone, so the button needs no manager to
    // show it.
    engine_->Step(1.0f / 60);
    EXPECT_EQ(mute->buttonImage->sprite, muted_);
    engine::Log::Clear();
    mute->ChangeMusicVolume();
    EXPECT_TRUE(engine::Log::Contains("MuteMusic: no sound manager"));
    // With a manager this press would unmute to 0.5. Without one it is logged and the stored 0
    // stays, so the setting cannot drift from what is heard.
    EXPECT_FLOAT_EQ(settings_.GetFloat("musicVolume", -1), 0.0f);
}

TEST_F(SoundTest, WithoutAudioOrSettingsNothingBreaks) {
    engine_.reset();
    // This engine is given neither audio nor settings. The audio object from SetUp still exists
    // but is not connected to it.
    engine_ = std::make_unique<engine::Engine>();
    engine::Log::Clear();
    engine_->CreateObject("SoundManager")->AddComponent<SoundManager>()->menuMusic = menuClip_;
    engine_->Step(1.0f / 60);
    SoundManager* sound = SoundManager::current;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(engine::Log::Contains("no audio device"));
    // None of these three calls has a channel or a store to work on. They have to return without
    // reading through a null pointer.
    sound->Play(clickClip_);
    sound->SetMusicVolume(0.2f);
    sound->PauseMusic();
    // Setting 0.2 had nowhere to be stored, so both reads fall back to the defaults, the same 0.35
    // and 0.8 as on a first launch.
    EXPECT_FLOAT_EQ(sound->StoredMusicVolume(), 0.35f);
    EXPECT_FLOAT_EQ(sound->StoredSfxVolume(), 0.8f);
}

}  // namespace
