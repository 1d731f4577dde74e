// The loading screen: its dots count down the time, and when it ends the game music starts, the effects
// camera comes back in front, the story begins and the screen goes, once.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "support/StoryFixture.h"
#include "ui/Loading.h"

namespace kemet {
namespace {

class LoadingTest : public ::testing::Test {
  protected:
    fixtures::StoryFixture f{1};
    const SingleDialogue story{"story", {"story.1"}, 0, false};
    Loading* loading = nullptr;
    engine::Object* camera = nullptr;

    void SetUp() override {
        f.dm->story = &story;
        SoundManager::current->themeMusic = f.typing;  // any clip: the test only asks which one plays
        camera = f.e.CreateObject("VfxCamera");
        engine::Object* screen = f.e.CreateObject("LoadingScreen");
        loading = screen->AddComponent<Loading>();
        loading->loadingScreen = screen;
        loading->loadingText = f.e.CreateObject("LoadingText", screen)->AddComponent<engine::Label>();
        loading->dialogueManager = f.dm;
        loading->vfxCamera = camera;
        loading->soundManager = SoundManager::current;
        loading->maxLoadingTime = 1.5f;
        f.Begin();
    }
    const std::string& Text() const { return loading->loadingText->text; }
};

TEST_F(LoadingTest, CountsDotsThenStartsTheStoryAndTheMusicOnce) {
    EXPECT_EQ(Text(), "game.loading");
    EXPECT_FLOAT_EQ(camera->transform.localPosition.z, 100);
    f.e.Advance(0.6);
    EXPECT_EQ(Text(), "game.loading.");
    f.e.Advance(0.5);
    EXPECT_EQ(Text(), "game.loading..");
    EXPECT_TRUE(f.dm->dialogueId().empty()) << "no story while the screen is up";
    f.e.Advance(0.45);
    EXPECT_TRUE(loading->done());
    EXPECT_FALSE(loading->loadingScreen->activeSelf());
    EXPECT_FLOAT_EQ(camera->transform.localPosition.z, -1);
    EXPECT_EQ(f.dm->dialogueId(), "story");
    int music = 0;
    for (const engine::AudioEvent& ev : f.audio.events())
        if (ev.channel == "music" && ev.action == "play") ++music;
    EXPECT_EQ(music, 1);
}

}  // namespace
}  // namespace kemet
