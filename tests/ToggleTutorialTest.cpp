// The settings panel's tutorial switch: on where the setting was never stored, off where it is 0, and a
// press flips both the stored value and the knob, with its click.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"
#include "sound/SoundManager.h"
#include "ui/ToggleTutorial.h"

namespace kemet {
namespace {

// Runs the tutorial switch on a bare engine with in-memory settings and an audio service that
// records its events. SetUp connects the services, Build then creates the switch with its knob and
// sound, and the tests read the knob's sprite and x position. A test that needs a stored value
// must write it before calling Build.
class ToggleTutorialTest : public ::testing::Test {
  protected:
    engine::Engine e;
    engine::MemorySettings settings;
    engine::NullAudio audio;
    ToggleTutorial* toggle = nullptr;
    engine::Image* knob = nullptr;

    void SetUp() override {
        e.services.settings = &settings;
        e.services.audio = &audio;
    }
    void Build() {
        auto* sound = e.CreateObject("SoundManager")->AddComponent<SoundManager>();
        engine::Object* o = e.CreateObject("ToggleTutorial");
        toggle = o->AddComponent<ToggleTutorial>();
        knob = e.CreateObject("Knob", o)->AddComponent<engine::Image>();
        toggle->toggleButton = knob->gameObject;
        // Two separate sprites, so comparing pointers is enough to tell which state the knob
        // shows.
        toggle->onButton = std::make_shared<engine::Sprite>();
        toggle->offButton = std::make_shared<engine::Sprite>();
        auto click = std::make_shared<engine::AudioClip>();
        click->name = "click";
        click->samples.assign(100, 0);
        toggle->clickSound = click;
        toggle->soundManager = sound;
        // A step of no length lets the new components start. The events are cleared after it, so
        // the tests count only what their presses cause.
        e.Step(0);
        audio.ClearEvents();
    }
    float KnobX() const { return knob->gameObject->transform.localPosition.x; }
};

TEST_F(ToggleTutorialTest, NeverStoredShowsOn) {
    Build();
    EXPECT_EQ(knob->sprite, toggle->onButton);
    EXPECT_FLOAT_EQ(KnobX(), 3);
}

TEST_F(ToggleTutorialTest, StoredOffShowsOff) {
    settings::Set(settings, settings::tutorial, 0);
    Build();
    EXPECT_EQ(knob->sprite, toggle->offButton);
    EXPECT_FLOAT_EQ(KnobX(), -3);
}

// Two presses walk the setting from unset, which counts as on, to 0 and then to 1. One click each
// gives the two events expected at the end.
TEST_F(ToggleTutorialTest, APressFlipsTheStoredValueAndTheKnobWithAClick) {
    Build();
    toggle->ToggleTutorialDialogue();
    EXPECT_EQ(settings::Get(settings, settings::tutorial), 0);
    EXPECT_EQ(knob->sprite, toggle->offButton);
    EXPECT_FLOAT_EQ(KnobX(), -3);
    toggle->ToggleTutorialDialogue();
    EXPECT_EQ(settings::Get(settings, settings::tutorial), 1);
    EXPECT_EQ(knob->sprite, toggle->onButton);
    EXPECT_FLOAT_EQ(KnobX(), 3);
    ASSERT_EQ(audio.events().size(), 2u);
    EXPECT_EQ(audio.events()[0].clip, "click");
}

}  // namespace
}  // namespace kemet
