// Level quests: every kind's progress text from the counts and goals it reads, and the factory that
// makes them from a level's content.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Localization.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "quests/MainQuest.h"

namespace kemet {
namespace {

// One kind of quest and the way to feed it. A new kind needs just a new row in the table below to
// go through the same checks.
struct KindCase {
    const char* kind;
    // Writes the counted value and the target into the counts and the game controller (a quest of
    // its own target gets goalCount instead).
    std::function<void(ResourceCounts&, GameManager&, int32_t value, int32_t target)> set;
    // True when the target is the quest's own goalCount. False when it is read from the game
    // controller, in which case goalCount must have no effect.
    bool ownTarget;
};

const KindCase kKinds[] = {
    {"ChopQuest", [](ResourceCounts& c, GameManager&, int32_t v, int32_t) { c.choppedTrees = v; }, true},
    {"ExploreQuest", [](ResourceCounts& c, GameManager&, int32_t v, int32_t) { c.explored = v; }, true},
    {"SlumQuest", [](ResourceCounts& c, GameManager&, int32_t v, int32_t) { c.slums = v; }, true},
    {"WheatsQuest", [](ResourceCounts& c, GameManager&, int32_t v, int32_t) { c.wheats = v; }, true},
    {"SawmillQuest", [](ResourceCounts& c, GameManager&, int32_t v, int32_t) { c.sawmills = v; }, true},
    {"FoodQuest",
     [](ResourceCounts& c, GameManager& g, int32_t v, int32_t t) {
         c.food = v;
         g.foodGoal = t;
     },
     false},
    {"GoldQuest",
     [](ResourceCounts& c, GameManager& g, int32_t v, int32_t t) {
         c.gold = v;
         g.goldGoal = t;
     },
     false},
    {"FaithQuest",
     [](ResourceCounts& c, GameManager& g, int32_t v, int32_t t) {
         c.faith = v;
         g.faithGoal = t;
     },
     false},
    {"VillasQuest",
     [](ResourceCounts& c, GameManager& g, int32_t v, int32_t t) {
         c.villas = v;
         g.villasGoal = t;
     },
     false},
    {"PyramidQuest",
     [](ResourceCounts&, GameManager& g, int32_t v, int32_t t) {
         // This kind takes both numbers from the game controller, so the resource counts stay
         // unused.
         g.currentWonderTiles = v;
         g.objectiveWonderTiles = t;
     },
     false},
};

// Distinct noise in every other count and goal, so a kind that reads the wrong field shows it.
void Noise(ResourceCounts& c, GameManager& g) {
    // The values are assigned by position, so they depend on the order of the fields in
    // ResourceCounts. A field added after these twelve would be 0 and stand out less as noise.
    c = {901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912};
    g.foodGoal = 801;
    g.villasGoal = 802;
    g.goldGoal = 803;
    g.faithGoal = 804;
    g.currentWonderTiles = 805;
    g.objectiveWonderTiles = 806;
}

TEST(MainQuestTest, EveryKindShowsItsCountAgainstItsTarget) {
    struct Stage {
        int32_t value, target;
        const char* text;
    };
    // The last stage goes past the target: the count is shown as it is, "163/150", and not held at
    // 150.
    const Stage stages[] = {
        {0, 150, "0/150"}, {97, 150, "97/150"}, {150, 150, "150/150"}, {163, 150, "163/150"}};
    for (const KindCase& k : kKinds) {
        for (const Stage& s : stages) {
            SCOPED_TRACE(std::string(k.kind) + " " + s.text);
            ResourceCounts counts;
            GameManager game;
            // Noise has to come before the case's own values, which then overwrite just the fields
            // this kind should read.
            Noise(counts, game);
            // 777 is a decoy for kinds whose target comes from the game controller.
            LevelQuestData data{k.kind, "quest.key", k.ownTarget ? s.target : 777};
            std::unique_ptr<MainQuest> quest = MakeMainQuest(data);
            ASSERT_NE(quest, nullptr);
            k.set(counts, game, s.value, s.target);
            // For FoodQuest at the second stage, food is 97, foodGoal 150 and goalCount 777, so
            // the text is "97/150". Reading the villas goal by mistake would give "97/802", and
            // using goalCount "97/777".
            EXPECT_EQ(quest->UpdateGoal({&counts, &game}), s.text);
        }
    }
}

TEST(MainQuestTest, WonGoalsShowATargetOfZero) {
    // After a victory the goals are 0.
    ResourceCounts counts;
    counts.food = 640;
    GameManager game;
    // The target is 0 in a new GameManager, and the text is still built in the usual form.
    EXPECT_EQ(MakeMainQuest({"FoodQuest", "k", 0})->UpdateGoal({&counts, &game}), "640/0");
    EXPECT_EQ(MakeMainQuest({"PyramidQuest", "k", 0})->UpdateGoal({&counts, &game}), "0/0");
}

TEST(MainQuestTest, MissingSourcesCountAsZero) {
    // An empty argument carries neither counts nor controller. ChopQuest still knows its own
    // target of 5, while the next two lose theirs with the controller and ignore the 5.
    EXPECT_EQ(MakeMainQuest({"ChopQuest", "k", 5})->UpdateGoal({}), "0/5");
    EXPECT_EQ(MakeMainQuest({"GoldQuest", "k", 5})->UpdateGoal({}), "0/0");
    EXPECT_EQ(MakeMainQuest({"PyramidQuest", "k", 5})->UpdateGoal({}), "0/0");
}

TEST(MainQuestTest, FactoryCarriesTheDesignerDataOfEveryKind) {
    std::unique_ptr<MainQuest> quest = MakeMainQuest({"SlumQuest", "quest.slums", 3});
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->goalString, "quest.slums");
    EXPECT_EQ(quest->goalCount, 3);
    // ChallengeQuest is not in the table above, so this checks no more than that the factory knows
    // it.
    EXPECT_NE(MakeMainQuest({"ChallengeQuest", "quest.challenge", 0}), nullptr);
    // An unknown kind gives null instead of a default quest, so callers have to check the result.
    EXPECT_EQ(MakeMainQuest({"NoSuchQuest", "k", 0}), nullptr);
}

TEST(MainQuestTest, GoalIsTheLocalizedObjective) {
    engine::Localization text;
    std::string error;
    ASSERT_TRUE(
        text.LoadSheetText("key,English,Czech\nquest.food,Gather food,Nasbírej jídlo\n", "q.csv", &error))
        << error;
    std::unique_ptr<MainQuest> quest = MakeMainQuest({"FoodQuest", "quest.food", 0});
    // The quest stores the key and looks the text up at each call, so the same object follows a
    // change of language. With no localization it returns the key itself.
    EXPECT_EQ(quest->GetGoal(&text), "Gather food");
    ASSERT_TRUE(text.SetLanguage("Czech"));
    EXPECT_EQ(quest->GetGoal(&text), "Nasbírej jídlo");
    EXPECT_EQ(quest->GetGoal(nullptr), "quest.food");
}

}  // namespace
}  // namespace kemet
