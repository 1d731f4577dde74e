// Handing the chosen level to the game scene and seeding it: the scene-transfer object and its
// bonuses, the challenge template fill, the start-up order of the level manager and the map, and the
// resource kinds the bonuses are counted in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/ChallengeMapData.h"
#include "model/CurrencyType.h"
#include "model/ResourceType.h"
#include "model/SaveData.h"
#include "play/GameHooks.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";

// Stand-ins for the game controller and the disaster engine: they keep what set-up hands them.
struct RecordingGoals : GoalsSink {
    int setGoalCalls = 0;
    int32_t foodGoalSeen = -1;  // read from the template in play at the time of the call
    std::optional<int32_t> objectiveWonderTiles;
    void SetGoal() override {
        ++setGoalCalls;
        const SceneTransferObject* t = SceneTransferObject::current;
        foodGoalSeen = t && t->currentLevelTemplate ? t->currentLevelTemplate->foodGoal : -1;
    }
    void SetObjectiveWonderTiles(int32_t count) override { objectiveWonderTiles = count; }
};

struct RecordingTimers : DisasterTimersSink {
    std::optional<float> maxTime, initialMaxTime;
    void SetDisasterTimes(float max, float initial) override {
        maxTime = max;
        initialMaxTime = initial;
    }
};

struct Content {
    engine::Localization localization;
    TileContentResult tiles;
    SceneSettingsResult settings;
    Content() {
        localization.LoadDirectory(kContent / "localization");
        tiles = LoadTileContent(kContent / "tiles", &localization);
        if (tiles)
            settings = LoadSceneSettings(kContent / "scene" / "game.json", *tiles.catalogue, &localization);
    }
    static const Content& Get() {
        static const Content content;
        return content;
    }
};

// The menu side (a transfer object and a level template) and a game scene built in the order the
// game's scene builder uses: registry, counters, clock, level manager, then the map.
class LevelSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        ASSERT_TRUE(content().tiles) << content().tiles.error;
        ASSERT_TRUE(content().settings) << content().settings.error;
        engine.services.localization = const_cast<engine::Localization*>(&content().localization);
        levelObject = engine.CreateObject("level");
        level = levelObject->AddComponent<LevelTemplate>();
        levelObject->dontDestroyOnLoad = true;
        transfer = engine.CreateObject("transfer")->AddComponent<SceneTransferObject>();
        transfer->currentLevelTemplate = level;
        // A level of our own: numbers that cannot be confused with each other.
        level->levelID = 3;
        level->levelName = "memphis.name";
        level->levelObjective = "memphis.objective";
        level->startingYear = 2500;
        level->startingPosition = {4, 4};
        level->tilesChance = std::vector<int32_t>(content().settings.settings->mapTiles.size(), 10);
        level->populationStart = 11;
        level->foodStart = 12;
        level->woodStart = 13;
        level->stoneStart = 14;
        level->goldStart = 15;
        level->faithStart = 16;
        level->foodGoal = 250;
        level->disasterTime = 77;
        level->startDisasterTime = 155;
    }
    static const Content& content() { return Content::Get(); }

    void BuildGameScene() {
        engine.Build([&] {
            TileManager* tiles = engine.CreateObject("TileManager")->AddComponent<TileManager>();
            content().tiles.catalogue->AssignTo(*tiles);
            stats = engine.CreateObject("StatsManager")->AddComponent<StatsManager>();
            clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
            ConfigureClock(*clock, *content().settings.settings);
            engine::Object* ui = engine.CreateObject("Objective");
            objective = ui->AddComponent<engine::Label>();
            levelManager = engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
            levelManager->objectiveDescription = objective;
            levelManager->timeSystem = clock;
            levelManager->goals = &goals;
            levelManager->disasterTimers = &timers;
            map = engine.CreateObject("MapManager")->AddComponent<MapManager>();
            ConfigureMapManager(*map, *content().settings.settings, *content().tiles.catalogue);
            map->mapContainer = engine.CreateObject("Map");
            levelManager->mapManager = map;
            auto* startUp = map->gameObject->AddComponent<MapStartUp>();
            startUp->mapManager = map;
            startUp->levelManager = levelManager;
            startUp->statsManager = stats;
            startUp->timeSystem = clock;
        });
    }
    void StartScene() {
        BuildGameScene();
        engine.Step(0.0f);  // start steps only
    }

    std::shared_ptr<SaveData> SavedGame() const {
        auto save = std::make_shared<SaveData>();
        const std::size_t cells = 100;
        save->levelID = level->levelID;
        save->timeCyclesCount = 40;
        save->years = 2497;
        save->months = 4;
        save->seconds = 121.5f;
        save->popCount = 51;
        save->foodCount = 52;
        save->woodCount = 53;
        save->stoneCount = 54;
        save->goldCount = 55;
        save->faithCount = 56;
        save->originalTilesMatrix.assign(cells, TileType::Plain);
        save->buildingsMatrix.assign(cells, TileType::Plain);
        save->buildingsMatrix[44] = TileType::Camp;
        save->exploredMatrix.assign(cells, true);
        save->fireMatrix.assign(cells, false);
        save->plagueMatrix.assign(cells, false);
        save->timesMatrix.assign(cells, 0.0f);
        return save;
    }

    engine::Engine engine{7};
    engine::Object* levelObject = nullptr;
    LevelTemplate* level = nullptr;
    SceneTransferObject* transfer = nullptr;
    StatsManager* stats = nullptr;
    TimeSystem* clock = nullptr;
    engine::Label* objective = nullptr;
    LevelManager* levelManager = nullptr;
    MapManager* map = nullptr;
    RecordingGoals goals;
    RecordingTimers timers;
};

// ---- start-up ---------------------------------------------------------------------------------------

TEST_F(LevelSetupTest, NewGameSeedsCountsTimersGoalsClockAndObjective) {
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
    for (CurrencyType type : kCurrencyTypes)
        transfer->SetBonus(type, 9);
    StartScene();
    for (int32_t count :
         {stats->population, stats->food, stats->wood, stats->stone, stats->gold, stats->faith})
        EXPECT_EQ(count, 1000);
}

TEST_F(LevelSetupTest, ResumedGameKeepsItsSavedCountsAndClock) {
    transfer->SetBonus(CurrencyType::wood, 100);
    transfer->savedGame = SavedGame();
    StartScene();
    EXPECT_TRUE(engine::Log::Contains("Scenario started"));
    EXPECT_TRUE(engine::Log::Contains("Saved Game found, map loaded"));
    // The level manager's seeding ran first and the load overwrote it.
    EXPECT_EQ(goals.setGoalCalls, 1);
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
    objective->text = "set by the scene";
    levelManager->AssignLevelObjective();
    EXPECT_EQ(objective->text, "set by the scene");
}

TEST_F(LevelSetupTest, SacredGroundsGetTheirTemplatesAndSetTheWonderGoal) {
    const TileCatalogue& c = *content().tiles.catalogue;
    level->wonderPositions = {{1, 1}, {8, 8}};
    level->wonderTemplates = {c.Get(TileType::Sacred), c.Get(TileType::Sacred)};
    StartScene();
    EXPECT_EQ(goals.objectiveWonderTiles, 2);
    for (GridCell cell : level->wonderPositions) {
        const SingleTile* t = map->TileAt(cell.x, cell.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tileType, TileType::Sacred);
        EXPECT_NE(t->originalTile, nullptr);  // the drawn tile stays underneath
        EXPECT_NE(t->originalTile, t->gameObject);
    }
}

TEST_F(LevelSetupTest, StartingPositionCopiesAsManyChancesAsTheMapHas) {
    BuildGameScene();
    level->startingPosition = {2, 7};
    level->startingYear = 120;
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
        transfer->SetBonus(c.type, ++value);
        EXPECT_EQ(transfer->*c.field, value) << CurrencyTypeName(c.type);
        EXPECT_EQ(transfer->GetBonus(c.type), value) << CurrencyTypeName(c.type);
    }
    transfer->SetBonus(CurrencyType::ticket, 99);
    EXPECT_EQ(transfer->GetBonus(CurrencyType::ticket), 0);
    transfer->SetBonus(static_cast<CurrencyType>(42), 99);
    EXPECT_EQ(transfer->GetBonus(static_cast<CurrencyType>(42)), 0);
    int32_t v = 10;
    for (const Case& c : cases)
        EXPECT_EQ(transfer->*c.field, ++v) << "changed by a ticket";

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
    engine.RegisterScene("GameScene", [&](engine::Engine& e) {
        second = e.CreateObject("transfer")->AddComponent<SceneTransferObject>();
    });
    transfer->isChallenge = true;
    transfer->bonusTiles = {TileType::House};
    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
    ASSERT_NE(second, nullptr);
    engine.Step(0.0f);  // the scene's own copy goes at the end of the frame
    EXPECT_EQ(SceneTransferObject::current, transfer);
    EXPECT_TRUE(transfer->isChallenge);
    EXPECT_EQ(transfer->bonusTiles, (std::vector<TileType>{TileType::House}));
    EXPECT_EQ(engine.FindComponent<SceneTransferObject>(true), transfer);
}

// ---- the challenge template ---------------------------------------------------------------------------

struct FlagCase {
    bool fire, flood, plague;
};

class ChallengeFillTest : public LevelSetupTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ChallengeFillTest, CopiesGoalsCountsAndOnlyTheDisastersSwitchedOn) {
    const FlagCase flags = GetParam();
    auto record = std::make_shared<ChallengeMapData>();
    record->popCount = 1;
    record->foodCount = 2;
    record->woodCount = 3;
    record->stoneCount = 4;
    record->goldCount = 5;
    record->faithCount = 6;
    record->popGoal = 10;
    record->foodGoal = 20;
    record->woodGoal = 30;
    record->stoneGoal = 40;
    record->goldGoal = 50;
    record->faithGoal = 60;
    record->initialFireCount = 7;
    record->initialFloodCount = 8;
    record->initialPlagueCount = 9;
    record->fire = flags.fire;
    record->flood = flags.flood;
    record->plague = flags.plague;
    transfer->challengeData = record;
    level->villasGoal = 3;
    level->initialFireCount = level->initialFloodCount = level->initialPlagueCount = 5;

    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->initialFireCount, flags.fire ? 7 : 0);
    EXPECT_EQ(level->initialFloodCount, flags.flood ? 8 : 0);
    EXPECT_EQ(level->initialPlagueCount, flags.plague ? 9 : 0);
    EXPECT_EQ(level->popGoal, 10);
    EXPECT_EQ(level->foodGoal, 20);
    EXPECT_EQ(level->woodGoal, 30);
    EXPECT_EQ(level->stoneGoal, 40);
    EXPECT_EQ(level->goldGoal, 50);
    EXPECT_EQ(level->faithGoal, 60);
    EXPECT_EQ(level->villasGoal, 3);  // the record has none
    EXPECT_EQ(level->populationStart, 1);
    EXPECT_EQ(level->foodStart, 2);
    EXPECT_EQ(level->woodStart, 3);
    EXPECT_EQ(level->stoneStart, 4);
    EXPECT_EQ(level->goldStart, 5);
    EXPECT_EQ(level->faithStart, 6);
}

INSTANTIATE_TEST_SUITE_P(Flags, ChallengeFillTest,
                         ::testing::Values(FlagCase{true, true, true}, FlagCase{false, true, true},
                                           FlagCase{true, false, true}, FlagCase{true, true, false},
                                           FlagCase{false, false, false}));

TEST_F(LevelSetupTest, ShippedChallengeTemplateKeepsItsVillasGoalWhenFilled) {
    const LevelContentResult levels = LoadLevelContent(kContent / "levels", *content().tiles.catalogue,
                                                       *content().settings.settings, &content().localization);
    const LevelRecord* challenge = nullptr;
    for (const LevelRecord& l : levels.levels)
        if (l.data.levelID == -1) challenge = &l;
    ASSERT_NE(challenge, nullptr);
    level = InstantiateLevelTemplate(engine, *challenge);
    EXPECT_TRUE(level->gameObject->dontDestroyOnLoad);
    EXPECT_EQ(level->levelName, "dj.name");
    ASSERT_GT(level->villasGoal, 0);
    const int32_t villas = level->villasGoal;
    transfer->challengeData = std::make_shared<ChallengeMapData>();
    transfer->challengeData->goldGoal = 120;
    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->villasGoal, villas);
    EXPECT_EQ(level->goldGoal, 120);
    EXPECT_EQ(level->initialFireCount, 0);  // no flags in the record
}

TEST_F(LevelSetupTest, FillWithoutARecordChangesNothing) {
    level->FillTemplateFromChallengeData();
    EXPECT_EQ(level->foodGoal, 250);
    EXPECT_EQ(level->populationStart, 11);
    EXPECT_EQ(engine::Log::Count("No challenge record"), 1u);
}

// ---- resource kinds -----------------------------------------------------------------------------------

TEST(ResourceKindsTest, NumbersAreFixedAndConversionsGoByName) {
    struct Case {
        ResourceType resource;
        int32_t resourceNumber;
        CurrencyType currency;
        int32_t currencyNumber;
        const char* name;
    };
    const Case cases[] = {{ResourceType::Population, 0, CurrencyType::population, 0, "population"},
                          {ResourceType::Food, 1, CurrencyType::food, 1, "food"},
                          {ResourceType::Wood, 2, CurrencyType::wood, 2, "wood"},
                          {ResourceType::Stone, 3, CurrencyType::stone, 3, "stone"},
                          {ResourceType::Faith, 4, CurrencyType::faith, 5, "faith"},
                          {ResourceType::Gold, 5, CurrencyType::gold, 4, "gold"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.resource), c.resourceNumber);
        EXPECT_EQ(static_cast<int32_t>(c.currency), c.currencyNumber);
        EXPECT_EQ(ToCurrencyType(c.resource), c.currency) << c.name;
        EXPECT_EQ(ToResourceType(c.currency), c.resource) << c.name;
        EXPECT_EQ(CurrencyTypeName(c.currency), c.name);
        EXPECT_EQ(CurrencyTypeFromName(c.name), c.currency);
        EXPECT_EQ(ResourceTypeFromName(ResourceTypeName(c.resource)), c.resource);
    }
    for (CurrencyType notAResource : {CurrencyType::ticket, CurrencyType::house, CurrencyType::forester})
        EXPECT_EQ(ToResourceType(notAResource), std::nullopt);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::ticket), 6);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::house), 7);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::forester), 8);
    EXPECT_EQ(CurrencyTypeFromName("scarab"), std::nullopt);
    EXPECT_EQ(ToCurrencyType(static_cast<ResourceType>(6)), std::nullopt);
}

}  // namespace
}  // namespace kemet
