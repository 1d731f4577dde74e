// The menu starts its music again whenever it loads, also after the game scene's theme.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/NullAudio.h"
#include "sound/SoundManager.h"
#include "ui/MenuManager.h"

using namespace kemet;

namespace {

// One second of mono silence: 1000 samples at 1000 per second. The name is what the test tells the
// clips apart by.
engine::AudioClipPtr Clip(const char* name) {
    engine::AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.channels = 1;
    c.samples.assign(1000, 0);
    return std::make_shared<const engine::AudioClip>(std::move(c));
}

}  // namespace

TEST(MenuMusicTest, TheMenuThemeComesBackAfterAGame) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    engine::NullAudio audio;
    e.services.audio = &audio;
    // The sound manager is built outside both registered scenes, so it is still there, with its
    // clips, when they are loaded in turn.
    e.Build([&] {
        auto* sound = e.CreateObject("SoundManager")->AddComponent<SoundManager>();
        sound->menuMusic = Clip("menu");
        sound->themeMusic = Clip("theme");
    });
    // The menu's builder hands its manager the sound manager that outlives the scenes.
    e.RegisterScene("MenuScene", [](engine::Engine& m) {
        m.CreateObject("Menu")->AddComponent<MenuManager>()->soundManager = SoundManager::current;
    });
    e.RegisterScene("GameScene", [](engine::Engine&) { SoundManager::current->GameSceneMusic(); });

    // Each load is followed by a step of zero length, which runs a frame without moving time on,
    // before the music is looked at.
    e.LoadSceneNow("MenuScene");
    e.Step(0);
    ASSERT_NE(audio.music().clip(), nullptr);
    EXPECT_EQ(audio.music().clip()->name, "menu");
    e.LoadSceneNow("GameScene");
    e.Step(0);
    EXPECT_EQ(audio.music().clip()->name, "theme");
    e.LoadSceneNow("MenuScene");
    e.Step(0);
    EXPECT_EQ(audio.music().clip()->name, "menu");
    // The clip's name alone would not show that the music runs, so the playing state is checked
    // too.
    EXPECT_TRUE(audio.music().isPlaying());
}
