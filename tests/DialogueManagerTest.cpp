// The story dialogue: the clock held at gameSpeed 0 from the first line to the last tap, taps that
// complete a line or go on, skipping, what the end hands to the quest panel, a continued game without a
// story, a victory during a dialogue, and lines typed letter by letter with their sounds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/services/Localization.h"
#include "support/CaseName.h"
#include "support/StoryFixture.h"

namespace kemet {
namespace {

using fixtures::StoryFixture;

const SingleDialogue kStory{"saqqara", {"story.1", "story.2", "story.3"}, 0, false};

struct TypingCase {
    const char* name;
    const char* line;
    int letters;  // code points: what the player sees appear one by one
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogueManagerTest : public ::testing::TestWithParam<TypingCase> {
  protected:
    engine::Localization text;  // outlives the scene that reads it
    StoryFixture f{1};
    void Begin(int32_t levelID = 1) {
        f.level->levelID = levelID;
        f.dm->story = &kStory;
        f.Begin();
    }
};

TEST_F(DialogueManagerTest, TheClockStandsStillThroughTheStoryAndRunsAfter) {
    Begin();
    f.dm->StartDialogue();
    EXPECT_EQ(f.game->gameSpeed, 0);
    EXPECT_TRUE(f.dm->dialoguePanel->activeSelf());
    EXPECT_EQ(f.dm->dialogueId(), "saqqara");
    for (int line = 0; line < 3; ++line) {
        f.TypeOut();
        EXPECT_EQ(f.dm->bubbleText->text, kStory.dialogueLines[line]);
        EXPECT_EQ(f.game->gameSpeed, 0) << "still stopped on line " << line;
        f.Tap();
    }
    EXPECT_EQ(f.game->gameSpeed, 1);
    EXPECT_FALSE(f.dm->dialoguePanel->activeSelf());
    EXPECT_TRUE(f.dm->storyDialogueDone);
    EXPECT_TRUE(f.dm->introDialogueDone);
    EXPECT_TRUE(f.dm->dialogueId().empty());
    // Outside the first level the end shows the level's quest.
    EXPECT_TRUE(f.quests->displayed);
    EXPECT_FALSE(f.quests->tutorialQuest);
    EXPECT_EQ(f.quests->nameText->text, "quest.food");
}

TEST_F(DialogueManagerTest, ATapWhileTypingCompletesTheLineAndTheNextTapGoesOn) {
    Begin();
    f.dm->StartDialogue();
    f.Frame();
    EXPECT_TRUE(f.dm->typingOn);
    EXPECT_TRUE(f.dm->womanAnim->speaking);
    EXPECT_LT(f.dm->bubbleText->text.size(), kStory.dialogueLines[0].size());
    f.Tap();
    EXPECT_FALSE(f.dm->typingOn);
    EXPECT_FALSE(f.dm->womanAnim->speaking) << "the narrator stops with the line";
    EXPECT_EQ(f.dm->bubbleText->text, "story.1");
    EXPECT_EQ(f.dm->bubbleTextMen->text, "story.1") << "both bubbles hold every line";
    f.TypeOut();
    EXPECT_EQ(f.dm->bubbleText->text, "story.1") << "the stopped typing does not come back";
    f.Tap();
    EXPECT_EQ(f.dm->dialogueCount, 1);
    EXPECT_TRUE(f.dm->typingOn);
}

TEST_F(DialogueManagerTest, AOneLineDialogueEndsOnTheFirstTapAfterItsLine) {
    Begin();
    const SingleDialogue one{"one", {"only"}, 1, true};
    f.dm->SetNewDialogue(one);
    f.dm->NextLine();
    EXPECT_TRUE(f.dm->manNarrator->activeSelf());
    EXPECT_FALSE(f.dm->womanNarrator->activeSelf()) << "a tutorial's dialogue is the man's";
    f.TypeOut();
    f.Tap();
    EXPECT_FALSE(f.dm->dialoguePanel->activeSelf());
    EXPECT_EQ(f.game->gameSpeed, 1);
}

TEST_F(DialogueManagerTest, SkipEndsTheDialogueAsItsLastLineWould) {
    Begin();
    f.dm->StartDialogue();
    f.Frame();
    f.dm->SkipDialogue();
    EXPECT_FALSE(f.dm->typingOn);
    EXPECT_FALSE(f.dm->womanAnim->speaking);
    EXPECT_FALSE(f.dm->dialoguePanel->activeSelf());
    EXPECT_EQ(f.game->gameSpeed, 1);
    EXPECT_TRUE(f.quests->displayed);
    const std::string shown = f.dm->bubbleText->text;
    f.TypeOut();
    EXPECT_EQ(f.dm->bubbleText->text, shown) << "no typing goes on behind a skipped dialogue";
}

TEST_F(DialogueManagerTest, AVictoryDuringADialogueLeavesTheClockStopped) {
    Begin();
    f.dm->StartDialogue();
    f.stats->gold = 10;
    f.game->goldGoal = 5;
    f.Frame();  // the goal test wins the level
    ASSERT_TRUE(f.game->isCompleted);
    f.TypeOut(2);  // the victory has run and stopped the game
    f.dm->SkipDialogue();
    EXPECT_EQ(f.game->gameSpeed, 0) << "a won level stays stopped when the dialogue ends";
}

TEST_F(DialogueManagerTest, AContinuedGamePlaysNoStoryAndKeepsTheClockRunning) {
    Begin();
    f.dm->savedGame = true;
    f.dm->StartDialogue();
    EXPECT_TRUE(engine::Log::Contains("Game was loaded, start dialog won't be played"));
    EXPECT_EQ(f.game->gameSpeed, 1);
    EXPECT_FALSE(f.dm->dialoguePanel->activeSelf());
    EXPECT_FALSE(f.dm->storyDialogueDone) << "so no tutorial can start either";
}

TEST_F(DialogueManagerTest, InTheFirstLevelTheStoryEndsWithoutAQuestWhileTheTutorialIsOn) {
    Begin(0);
    f.dm->StartDialogue();
    f.dm->SkipDialogue();
    EXPECT_FALSE(f.quests->displayed) << "the tutorial shows its first step instead";
    EXPECT_EQ(f.chain->currentTutorialQuest, nullptr) << "not at the story's end: after tutorial 0";
}

TEST_F(DialogueManagerTest, InTheFirstLevelWithTheTutorialOffTheStoryEndsWithTheMainQuest) {
    f.SetTutorialStored(0);
    Begin(0);
    f.dm->StartDialogue();
    f.dm->SkipDialogue();
    EXPECT_TRUE(f.quests->displayed);
    EXPECT_FALSE(f.quests->tutorialQuest);
    f.e.Advance(1);
    EXPECT_TRUE(f.dm->dialogueId().empty()) << "no tutorial dialogue follows";
}

// --- typing ---

TEST_P(DialogueManagerTest, TypesLetterByLetterWithASoundPerLetterAndBubble) {
    const TypingCase& c = GetParam();
    ASSERT_TRUE(text.LoadSheetText(std::string("key,English\nline,") + c.line + "\n", "test.csv"));
    f.e.services.localization = &text;
    f.Begin();
    const SingleDialogue d{"typing", {"line"}, 1, false};
    f.dm->SetNewDialogue(d);
    f.dm->NextLine();
    std::vector<std::string> shown;
    while (f.dm->typingOn) {
        const std::string& now = f.dm->bubbleText->text;
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        f.Frame();
    }
    ASSERT_EQ(static_cast<int>(shown.size()), c.letters);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Every step a whole letter: the text so far is valid UTF-8 and one letter longer.
        EXPECT_TRUE(std::string(c.line).starts_with(shown[i])) << i;
        EXPECT_TRUE(engine::utf8::IsValid(shown[i]))
            << "step " << i << " split a letter: \"" << shown[i] << "\"";
    }
    EXPECT_EQ(shown.back(), c.line);
    EXPECT_EQ(f.TypingSounds(), 2 * c.letters) << "one sound per letter from each bubble's typing";
}

// Faster than the writes a second allow: whole letters in even bunches, the line done as soon as
// letter by letter would have it, and a sound per write.
TEST_P(DialogueManagerTest, FastTypingWritesSeveralWholeLettersAtATime) {
    const TypingCase& c = GetParam();
    ASSERT_TRUE(text.LoadSheetText(std::string("key,English\nline,") + c.line + "\n", "test.csv"));
    f.e.services.localization = &text;
    f.Begin();
    f.dm->lettersPerSecond = 30;
    f.dm->SetNewDialogue({"typing", {"line"}, 1, false});
    f.dm->NextLine();
    std::vector<std::string> shown;
    int frames = 0;
    while (f.dm->bubbleText->text != c.line && frames < 600) {
        const std::string& now = f.dm->bubbleText->text;
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        f.Frame();
        ++frames;
    }
    shown.push_back(c.line);
    const int writes = (c.letters + 1) / 2;
    ASSERT_EQ(static_cast<int>(shown.size()), writes);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(engine::utf8::IsValid(shown[i]))
            << "write " << i << " split a letter: \"" << shown[i] << "\"";
    }
    // The last write lands 2 / 30 s before the line's time is up, as the last letter did at 1 / 30 s.
    EXPECT_NEAR(frames / 60.0, (writes - 1) * 2 / 30.0, 1.5 / 60) << "the same speed to the eye";
    EXPECT_EQ(f.TypingSounds(), 2 * writes) << "one sound per write from each bubble's typing";
}

const TypingCase kTypingCases[] = {
    {"czech", "Příliš žluťoučký kůň", 20},
    {"russian", "Съешь же ещё этих булок", 23},
    {"english", "Tap Explore.", 12},
};

INSTANTIATE_TEST_SUITE_P(Lines, DialogueManagerTest, ::testing::ValuesIn(kTypingCases),
                         kemet::test::CaseName<TypingCase>);

}  // namespace
}  // namespace kemet
