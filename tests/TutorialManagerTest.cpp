// The tutorial dialogues: each plays once, only in its own level, only while no other dialogue is up and
// the tutorial is on, never after a win; the end of each hands the next step of the chain to the quest
// panel in the first level; and the last slot switches the tutorial off for later games, once.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/StoryFixture.h"

namespace kemet {
namespace {

using fixtures::StoryFixture;

const SingleDialogue kStory{"story", {"story.1"}, 0, false};

class TutorialManagerTest : public ::testing::Test {
  protected:
    StoryFixture f{0};

    // The level's story has been told and dismissed.
    void AfterTheStory() {
        f.dm->story = &kStory;
        f.Begin();
        f.dm->StartDialogue();
        f.dm->SkipDialogue();
    }
    const std::string& Playing() const { return f.dm->dialogueId(); }
};

TEST_F(TutorialManagerTest, NothingPlaysBeforeTheFirstDialogueHasEnded) {
    f.Begin();
    f.e.Advance(3);
    EXPECT_TRUE(Playing().empty()) << "the loading screen is still up: no dialogue has ended";
}

TEST_F(TutorialManagerTest, TheFirstLessonFollowsTheStoryAndItsEndShowsTheFirstStep) {
    AfterTheStory();
    f.Frame();
    EXPECT_EQ(Playing(), "tutorial.0");
    EXPECT_EQ(f.game->gameSpeed, 0);
    EXPECT_TRUE(f.tutorial->tutorialDone[0]);
    f.dm->SkipDialogue();
    EXPECT_TRUE(f.quests->tutorialQuest);
    EXPECT_EQ(f.quests->nameText->text, "quest.explore");
    f.e.Advance(2);
    EXPECT_TRUE(Playing().empty()) << "each slot plays once";
}

TEST_F(TutorialManagerTest, ATriggerDuringAnotherDialogueIsDropped) {
    AfterTheStory();
    f.Frame();
    ASSERT_EQ(Playing(), "tutorial.0");
    f.tutorial->StartTutorialDialogue(8);
    EXPECT_EQ(Playing(), "tutorial.0");
    EXPECT_FALSE(f.tutorial->tutorialDone[8]);
}

TEST_F(TutorialManagerTest, ASlotOfAnotherLevelNeverPlaysHere) {
    f.tutorialDialogues[8].levelID = 2;
    AfterTheStory();
    f.Frame();
    f.dm->SkipDialogue();
    f.tutorial->StartTutorialDialogue(8);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(f.tutorial->tutorialDone[8]);
}

TEST_F(TutorialManagerTest, WithTheTutorialOffNothingPlays) {
    f.SetTutorialStored(0);
    AfterTheStory();
    f.e.Advance(1);
    f.tutorial->StartTutorialDialogue(2);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(f.quests->displayed) << "the story ended on the level's quest";
    EXPECT_FALSE(f.quests->tutorialQuest);
}

TEST_F(TutorialManagerTest, NoTutorialStartsAfterAWin) {
    AfterTheStory();
    f.game->isCompleted = true;
    f.e.Advance(1);
    f.tutorial->StartTutorialDialogue(2);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(f.tutorial->tutorialDone[0]);
}

TEST_F(TutorialManagerTest, TheLastSlotSwitchesTheTutorialOffOnce) {
    // Every slot but the last already played in this scene.
    f.tutorialDialogues[13].levelID = 0;
    AfterTheStory();
    for (size_t i = 0; i + 1 < f.tutorial->tutorialDone.size(); ++i)
        f.tutorial->tutorialDone[i] = true;
    engine::Log::Clear();
    f.Frame();
    EXPECT_EQ(Playing(), "tutorial.13");
    EXPECT_EQ(settings::Get(f.settings, settings::tutorial), 0);
    EXPECT_TRUE(engine::Log::Contains("Tutorial done"));
    engine::Log::Clear();
    f.dm->SkipDialogue();
    f.e.Advance(1);
    EXPECT_FALSE(engine::Log::Contains("Tutorial done")) << "stored and logged once, not every frame";
}

TEST_F(TutorialManagerTest, EmptySlotsStartDone) {
    const SingleDialogue d{"d", {"x"}, 0, true};
    EXPECT_EQ(TutorialManager::InitialDone({&d, nullptr, &d}), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace kemet
