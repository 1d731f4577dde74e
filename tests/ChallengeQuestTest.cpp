// The weekly challenge's level quest: it finds the week's one goal among the running goals, whatever
// its kind, and counts towards it; and ChallengeGoal numbers gold and faith the other way round from
// ResourceType.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/Localization.h"
#include "model/ChallengeGoal.h"
#include "model/ResourceType.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "quests/ChallengeQuest.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

// Runs one test body over the six kinds of goal by holding the goal and its counter as pointers to
// members. GetGoal picks the kind, stores it with its text key and returns the objective;
// UpdateGoal then writes "count/goal" for the stored kind, so GetGoal has to run first. Further
// tests cover competing goals, no goal, a kind out of range and the numbering of the enum.
struct GoalCase {
    const char* name;
    int32_t GameManager::*goal;
    int32_t ResourceCounts::*counter;
    ChallengeGoal kind;
    const char* key;
};

// Food, gold and faith use the keys of named places, such as quest.busiris, so a key can't be
// built from the name of the kind.
const GoalCase kGoals[] = {
    {"Population", &GameManager::popGoal, &ResourceCounts::population, ChallengeGoal::population,
     "quest.population"},
    {"Food", &GameManager::foodGoal, &ResourceCounts::food, ChallengeGoal::food, "quest.busiris"},
    {"Wood", &GameManager::woodGoal, &ResourceCounts::wood, ChallengeGoal::wood, "quest.wood"},
    {"Stone", &GameManager::stoneGoal, &ResourceCounts::stone, ChallengeGoal::stone, "quest.stone"},
    {"Gold", &GameManager::goldGoal, &ResourceCounts::gold, ChallengeGoal::gold, "quest.desert"},
    {"Faith", &GameManager::faithGoal, &ResourceCounts::faith, ChallengeGoal::faith, "quest.canopus"},
};

class ChallengeQuestTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(ChallengeQuestTest, TheOnlyGoalOfTheWeekIsFoundAndCounted) {
    const GoalCase& c = GetParam();
    std::unique_ptr<MainQuest> quest = MakeMainQuest({"ChallengeQuest", "quest.challenge", 0});
    ASSERT_NE(quest, nullptr);
    GameManager game;
    ResourceCounts counts;
    // The other goals stay at zero, so the search has to pass over them to reach this one.
    game.*c.goal = 4000;
    counts.*c.counter = 1234;
    // Without a sheet the objective is its key.
    EXPECT_EQ(quest->GetGoal(nullptr, {&counts, &game}), c.key);
    EXPECT_EQ(quest->goalString, c.key);
    // The cast relies on the name "ChallengeQuest" having produced that class.
    EXPECT_EQ(static_cast<ChallengeQuest&>(*quest).challengeGoal, c.kind);
    EXPECT_EQ(quest->UpdateGoal({&counts, &game}), "1234/4000");
}

INSTANTIATE_TEST_SUITE_P(Goals, ChallengeQuestTest, ::testing::ValuesIn(kGoals),
                         kemet::test::CaseName<GoalCase>);

// Gold comes before faith here, while the panel's ObjectiveText names faith when both are set. The
// two orders are separate and can't be swapped for each other.
TEST_F(ChallengeQuestTest, TheFirstPositiveGoalWinsAndNoGoalChangesNothing) {
    ChallengeQuest quest;
    quest.goalString = "quest.challenge";
    GameManager game;
    ResourceCounts counts;
    // With no goal, the earlier text and the default kind, population, are left in place.
    EXPECT_EQ(quest.GetGoal(nullptr, {&counts, &game}), "quest.challenge");
    EXPECT_EQ(quest.challengeGoal, ChallengeGoal::population);
    game.faithGoal = 3000;
    game.goldGoal = 2000;
    counts.gold = 7;
    EXPECT_EQ(quest.GetGoal(nullptr, {&counts, &game}), "quest.desert");
    EXPECT_EQ(quest.UpdateGoal({&counts, &game}), "7/2000");
    // 9 is outside the enum; the progress text is then empty.
    quest.challengeGoal = static_cast<ChallengeGoal>(9);
    EXPECT_EQ(quest.UpdateGoal({&counts, &game}), "");
}

// Casting one enum to the other would turn gold into faith, as both are 4, so they must be matched
// by name.
TEST_F(ChallengeQuestTest, GoldAndFaithSitTheOtherWayRoundFromResourceType) {
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::gold), 4);
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::faith), 5);
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::gold), static_cast<int32_t>(ResourceType::Faith));
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::faith), static_cast<int32_t>(ResourceType::Gold));
    // The four before them agree.
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::stone), static_cast<int32_t>(ResourceType::Stone));
    EXPECT_EQ(static_cast<int32_t>(ChallengeGoal::population),
              static_cast<int32_t>(ResourceType::Population));
}

TEST_F(ChallengeQuestTest, TheObjectiveIsLocalized) {
    engine::Localization text;
    std::string error;
    ASSERT_TRUE(text.LoadSheetText("key,English\nquest.canopus,Gather faith\n", "q.csv", &error)) << error;
    ChallengeQuest quest;
    GameManager game;
    game.faithGoal = 5000;
    // The counts may be null here: choosing the goal reads only the goals.
    EXPECT_EQ(quest.GetGoal(&text, {nullptr, &game}), "Gather faith");
}

}  // namespace
}  // namespace kemet
