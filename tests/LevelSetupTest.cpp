// Handing the chosen level to the game scene and seeding it: the scene-transfer object and its
// bonuses, the start-up order of the level manager and the map, and the challenge template's fill
// from the shipped template and without a record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "model/ChallengeMapData.h"
#include "model/CurrencyType.h"
#include "model/TileType.h"
#include "scenes/LevelContent.h"
#include "support/LevelSetupFixture.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

using test::kContent;

// Adds nothing to the shared fixture but a suite name. Tests adjust transfer and level first and
// then call StartScene, since start-up reads both; those that call a single step by hand use
// BuildGameScene.
class LevelSetupTest : public test::LevelSetupFixture {};

// ---- start-up ---------------------------------------------------------------------------------------

TEST_F(LevelSetupTest, NewGameSeedsCountsTimersGoalsClockAndObjective) {
    // Set before the scene starts, because the bonuses are added while the counts are seeded: food
    // becomes 12 + 5 = 17 and faith 16 + 2 = 18, while the other four keep the template's numbers.
    transfer->SetBonus(CurrencyType::food, 5);
    transfer->SetBonus(CurrencyType::faith, 2);
    transfer->SetBonus(CurrencyType::house, 1);  // marks a box; no resource
    StartScene();
    EXPECT_EQ(levelManager->currentLevelTemplate, level);
    EXPECT_EQ(objective->text, content().localization.Get("memphis.objective"));
    EXPECT_EQ(stats->population, 11);
    EXPECT_EQ(stats->food, 12 + 5);
    EXPECT_EQ(stats->wood, 13);
    EXPECT_EQ(stats->stone, 14);
    EXPECT_EQ(stats->gold, 15);
    EXPECT_EQ(stats->faith, 16 + 2);
    EXPECT_EQ(timers.maxTime, 77.0f);
    EXPECT_EQ(timers.initialMaxTime, 155.0f);
    // Goals are set once, and the template's food goal of 250 was already in place at that moment.
    EXPECT_EQ(goals.setGoalCalls, 1);
    EXPECT_EQ(goals.foodGoalSeen, 250);
    // New-map generation asked for the start position, the chances and the year.
    EXPECT_TRUE(engine::Log::Contains("Saved Game not found, generate map"));
    EXPECT_EQ(map->startPosX, 4);
    EXPECT_EQ(map->startPosY, 4);
    EXPECT_EQ(map->tilesChance, level->tilesChance);
    EXPECT_EQ(clock->years, 2500);
    // No sacred grounds: the wonder goal is off.
    EXPECT_EQ(goals.objectiveWonderTiles, 0);
}

TEST_F(LevelSetupTest, DebugStartsEveryResourceAtAThousandAndIgnoresBonuses) {
    transfer->debug = true;
    // The value 9 would show up as 1009 if a bonus were still added on top of the debug amount.
    for (CurrencyType type : kCurrencyTypes)
        transfer->SetBonus(type, 9);
    StartScene();
    for (int32_t count :
         {stats->population, stats->food, stats->wood, stats->stone, stats->gold, stats->faith})
        EXPECT_EQ(count, 1000);
}

TEST_F(LevelSetupTest, ResumedGameKeepsItsSavedCountsAndClock) {
    // A bonus large enough to notice: added to the saved wood it would give 153 instead of 53.
    transfer->SetBonus(CurrencyType::wood, 100);
    transfer->savedGame = SavedGame();
    StartScene();
    EXPECT_TRUE(engine::Log::Contains("Scenario started"));
    EXPECT_TRUE(engine::Log::Contains("Saved Game found, map loaded"));
    // The level manager's seeding ran first and the load overwrote it.
    EXPECT_EQ(goals.setGoalCalls, 1);
    // The saved counts run from 51 to 56 and the template's from 11 to 16, so a count that was not
    // overwritten, or that landed in the wrong resource, shows at once.
    EXPECT_EQ(stats->population, 51);
    EXPECT_EQ(stats->food, 52);
    EXPECT_EQ(stats->wood, 53);
    EXPECT_EQ(stats->stone, 54);
    EXPECT_EQ(stats->gold, 55);
    EXPECT_EQ(stats->faith, 56);
    EXPECT_EQ(clock->timeCyclesCount, 40);
    EXPECT_EQ(clock->years, 2497);
    EXPECT_EQ(clock->months, 4);
    EXPECT_EQ(clock->seconds, 121.5f);
    // Sacred grounds come back 0.1 s after the rebuild.
    engine.Advance(0.25, 0.05f);
    EXPECT_EQ(goals.objectiveWonderTiles, 0);
}

TEST_F(LevelSetupTest, SavedGameWithoutMatricesIsANewMap) {
    auto save = SavedGame();
    // The save is still there but has no tiles to rebuild from. It must then be ignored as a
    // whole: the population is the template's 11, not the saved 51, and the year is 2500, not
    // 2497.
    save->originalTilesMatrix.clear();
    transfer->savedGame = save;
    StartScene();
    EXPECT_TRUE(engine::Log::Contains("Level loaded from GameScene -> Generate map"));
    EXPECT_EQ(stats->population, 11);
    EXPECT_EQ(clock->years, 2500);
}

TEST_F(LevelSetupTest, ChallengeLeavesTheObjectiveToItsQuest) {
    transfer->isChallenge = true;
    BuildGameScene();
    EXPECT_EQ(objective->text, "");
    // A marker text tells "left alone" from "cleared": had the call written an empty objective,
    // the first check alone would not notice.
    objective->text = "set by the scene";
    levelManager->AssignLevelObjective();
    EXPECT_EQ(objective->text, "set by the scene");
}

TEST_F(LevelSetupTest, SacredGroundsGetTheirTemplatesAndSetTheWonderGoal) {
    const TileCatalogue& c = *content().tiles.catalogue;
    // The two lists run in parallel, one template for each position, and their length becomes the
    // wonder goal.
    level->wonderPositions = {{1, 1}, {8, 8}};
    level->wonderTemplates = {c.Get(TileType::Sacred), c.Get(TileType::Sacred)};
    StartScene();
    EXPECT_EQ(goals.objectiveWonderTiles, 2);
    for (GridCell cell : level->wonderPositions) {
        const SingleTile* t = map->TileAt(cell.x, cell.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tileType, TileType::Sacred);
        EXPECT_NE(t->originalTile, nullptr);  // the drawn tile stays underneath
        // The sacred ground is an object of its own, so the tile drawn for the cell must be a
        // different one from the object now standing there.
        EXPECT_NE(t->originalTile, t->gameObject);
    }
}

TEST_F(LevelSetupTest, StartingPositionCopiesAsManyChancesAsTheMapHas) {
    BuildGameScene();
    level->startingPosition = {2, 7};
    level->startingYear = 120;
    // Twelve chances meet a map with room for ten. The map's size decides: the first ten are
    // copied, 11 and 12 are dropped and the map's list does not grow.
    level->tilesChance = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // longer than the map's ten
    map->tilesChance.assign(10, 0);
    levelManager->AssignStartingPosition();
    EXPECT_EQ(map->startPosX, 2);
    EXPECT_EQ(map->startPosY, 7);
    EXPECT_EQ(map->tilesChance, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(clock->years, 120);
}

// ---- the transfer object ------------------------------------------------------------------------------

TEST_F(LevelSetupTest, BonusesGoToTheirCurrencyAndTicketsAreIgnored) {
    // A pointer to member names the field a currency must land in, so one table checks both the
    // field itself and GetBonus.
    struct Case {
        CurrencyType type;
        int32_t SceneTransferObject::*field;
    };
    const Case cases[] = {{CurrencyType::population, &SceneTransferObject::populationBonus},
                          {CurrencyType::food, &SceneTransferObject::foodBonus},
                          {CurrencyType::wood, &SceneTransferObject::woodBonus},
                          {CurrencyType::stone, &SceneTransferObject::stoneBonus},
                          {CurrencyType::gold, &SceneTransferObject::goldBonus},
                          {CurrencyType::faith, &SceneTransferObject::faithBonus},
                          {CurrencyType::house, &SceneTransferObject::houseBonus},
                          {CurrencyType::forester, &SceneTransferObject::foresterBonus}};
    int32_t value = 10;
    for (const Case& c : cases) {
        // The value grows before it is used, so population gets 11, food 12 and so on up to 18 for
        // forester. With no two alike, a bonus stored in the wrong field is caught.
        transfer->SetBonus(c.type, ++value);
        EXPECT_EQ(transfer->*c.field, value) << CurrencyTypeName(c.type);
        EXPECT_EQ(transfer->GetBonus(c.type), value) << CurrencyTypeName(c.type);
    }
    transfer->SetBonus(CurrencyType::ticket, 99);
    EXPECT_EQ(transfer->GetBonus(CurrencyType::ticket), 0);
    // A number cast to the enum is treated like a ticket: it is stored nowhere and reads back as
    // 0.
    transfer->SetBonus(static_cast<CurrencyType>(42), 99);
    EXPECT_EQ(transfer->GetBonus(static_cast<CurrencyType>(42)), 0);
    // Counts up from 10 again in table order, so the eight fields must still hold 11 to 18 after
    // the two ignored calls.
    int32_t v = 10;
    for (const Case& c : cases)
        EXPECT_EQ(transfer->*c.field, ++v) << "changed by a ticket";

    // The tile list is filled as well, because a restart has to clear it along with the numeric
    // bonuses.
    transfer->bonusTiles = {TileType::House, TileType::Forester};
    transfer->RestartBonuses();
    for (const Case& c : cases)
        EXPECT_EQ(transfer->*c.field, 0);
    EXPECT_TRUE(transfer->bonusTiles.empty());
}

TEST_F(LevelSetupTest, SecondTransferObjectRemovesItselfAndTheFirstSurvivesSceneLoads) {
    EXPECT_EQ(SceneTransferObject::current, transfer);
    EXPECT_TRUE(transfer->gameObject->dontDestroyOnLoad);
    SceneTransferObject* second = nullptr;
    // The scene builds its own transfer object, as happens when the game scene is loaded while one
    // is already alive. The pointer is kept just to show that the second one was really made.
    engine.RegisterScene("GameScene", [&](engine::Engine& e) {
        second = e.CreateObject("transfer")->AddComponent<SceneTransferObject>();
    });
    // Set before the load, so the checks below show that the surviving object kept its contents
    // and was not replaced by a fresh one.
    transfer->isChallenge = true;
    transfer->bonusTiles = {TileType::House};
    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
    ASSERT_NE(second, nullptr);
    // A step of zero length ends the frame without moving the clock. Before it the duplicate may
    // still be found, so the search at the end comes after it.
    engine.Step(0.0f);  // the scene's own copy goes at the end of the frame
    EXPECT_EQ(SceneTransferObject::current, transfer);
    EXPECT_TRUE(transfer->isChallenge);
    EXPECT_EQ(transfer->bonusTiles, (std::vector<TileType>{TileType::House}));
    EXPECT_EQ(engine.FindComponent<SceneTransferObject>(true), transfer);
}

// ---- the challenge template ---------------------------------------------------------------------------

TEST_F(LevelSetupTest, ShippedChallengeTemplateKeepsItsVillasGoalWhenFilled) {
    const LevelContentResult levels = LoadLevelContent(kContent / "levels", *content().tiles.catalogue,
                                                       *content().settings.settings, &content().localization);
    const LevelRecord* challenge = nullptr;
    // The challenge template is recognised by level id -1. The pointer refers into levels, which
    // must stay alive for as long as it is used.
    for (const LevelRecord& l : levels.levels)
        if (l.data.levelID == -1) challenge = &l;
    ASSERT_NE(challenge, nullptr);
    // Replaces the fixture's level for the rest of this test, so the fill below works on the
    // shipped template.
    level = InstantiateLevelTemplate(engine, *challenge);
    EXPECT_TRUE(level->gameObject->dontDestroyOnLoad);
    EXPECT_EQ(level->levelName, "dj.name");
    // The shipped template has no villas goal of its own (the week's record sets the goals); one set
    // by hand stays through the fill, which never touches it.
    EXPECT_EQ(level->villasGoal, 0);
    level->villasGoal = 3;
    const int32_t villas = level->villasGoal;
    transfer->challengeData = std::make_shared<ChallengeMapData>();
    // Only the gold goal is given a value in the record, so 120 shows that the fill did run, while
    // the villas goal of 3 shows what it leaves alone.
    transfer->challengeData->goldGoal = 120;
    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->villasGoal, villas);
    EXPECT_EQ(level->goldGoal, 120);
    EXPECT_EQ(level->initialFireCount, 0);  // no flags in the record
}

TEST_F(LevelSetupTest, FillWithoutARecordChangesNothing) {
    // The transfer object holds no challenge data here. The fill must return early with the
    // template's 250 food goal and 11 starting population intact, and say so once in the log.
    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->foodGoal, 250);
    EXPECT_EQ(level->populationStart, 11);
    EXPECT_EQ(engine::Log::Count("No challenge record"), 1u);
}

}  // namespace
}  // namespace kemet
