// The game controller: selection highlight and range overlays, exploring and building with their
// costs, refusals routed to the heads-up display, the goal test and the victory sequence.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/SingleBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "model/TileType.h"
#include "play/GameHooks.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/RefusalFeedback.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "sound/SoundManager.h"
#include "support/BoardFixture.h"
#include "support/PlayScene.h"
#include "support/RefusalPrint.h"

namespace kemet {
namespace {

// One frame at sixty frames a second. Step advances the engine by this much, and the test of the
// victory delay counts in these frames.
constexpr float kFrame = 1.0f / 60.0f;

// Records refusals instead of showing them. Refuse adds to buttons and reasons together, so entry
// i of both lists belongs to the same refusal, and comparing whole lists also checks order and
// number.
struct RecordingRefusals : IRefusalFeedback {
    std::vector<engine::Object*> buttons;
    std::vector<Refusal> reasons;  // one per button
    struct Explained {
        engine::Object* near;
        Refusal why;
    };
    // Kept apart from buttons, so a test can tell a tap that was explained beside a cell from a
    // press that was refused on a button.
    std::vector<Explained> explained;
    void Refuse(engine::Object* button, const Refusal& why) override {
        buttons.push_back(button);
        reasons.push_back(why);
    }
    void Explain(engine::Object* near, const Refusal& why) override { explained.push_back({near, why}); }
};

struct RecordingHud : IGameHud {
    std::vector<engine::Object*> particles;
    int demolishVerifications = 0;
    // Empty until the manager sets a text, so a score that was never shown differs from one shown
    // as an empty string.
    std::optional<std::string> winScore;
    void PlayParticleEffect(engine::Object* tile) override { particles.push_back(tile); }
    void OpenDemolishVerification() override { ++demolishVerifications; }
    void SetWinScoreText(const std::string& text) override { winScore = text; }
};

// Records uploads in memory. queue holds what was put in line, uploads holds what was sent, so a
// test can count the sendings on their own.
struct RecordingUploader : IScoreUploader {
    struct Upload {
        float score;
        int32_t campaign;
        std::string queued;
    };
    std::vector<Upload> uploads;
    std::vector<std::string> queue;
    std::string QueueScore(float score, int32_t campaign) override {
        // std::to_string writes a float with six decimals, so campaign 3 with score 1.5 queues as
        // "3_1.500000".
        queue.push_back(std::to_string(campaign) + "_" + std::to_string(score));
        return queue.back();
    }
    // The co_return makes this a coroutine although it waits for nothing. The text is taken by
    // value, so the coroutine owns its copy and can move it into the record.
    engine::Routine UploadScore(float score, int32_t campaign, std::string queued) override {
        uploads.push_back({score, campaign, std::move(queued)});
        co_return;
    }
};

// A 4 x 4 board of plains with the game scene's play-side managers around it. The map manager's start
// step is off (nothing is generated) and so is the clock, so a test sets the elapsed time itself.
struct GameScene : test::PlayScene {
    RecordingRefusals refusals;
    RecordingHud hud;
    RecordingUploader uploader;
    TimeSystem* clock = nullptr;
    engine::Object* highlight = nullptr;
    // In the order small, medium, large. The range tests use these positions as indexes, so the
    // order must match the assignments to smallRange, mediumRange and largeRange below.
    std::array<engine::Object*, 3> ranges{};
    engine::Object* winScreen = nullptr;
    engine::Object* vfxCamera = nullptr;

    // The base constructor has already made the board, level and game by the time this body runs,
    // so it only adds the remaining objects and wires them to the manager.
    GameScene() : PlayScene(4) {
        engine::Engine& e = board.engine;
        // The best time is stored under this name, and the level ID 3 is the campaign number that
        // the upload test expects.
        level->levelName = "level.saqqara";
        level->levelID = 3;
        clock = e.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        clock->enabled = false;
        highlight = e.CreateObject("TileHighlight");
        for (auto*& r : ranges)
            r = e.CreateObject("Range");
        winScreen = e.CreateObject("WinScreen");
        // Hidden from the start, so a test that finds it active knows that the victory opened it.
        winScreen->SetActive(false);
        vfxCamera = e.CreateObject("VfxCamera");
        // x and y are not zero, so the tests can see that victory changes z alone, from 0 to 100,
        // and that closing the panel restores 0.
        vfxCamera->transform.localPosition = {4, 7, 0};

        game->timeSystem = clock;
        // The manager keeps the addresses of this scene's own members, so a scene must not be
        // copied or moved once it is built.
        game->refusalFeedback = &refusals;
        game->hud = &hud;
        game->sendScore = &uploader;
        game->tileHighlight = highlight;
        game->smallRange = ranges[0];
        game->mediumRange = ranges[1];
        game->largeRange = ranges[2];
        game->winScreen = winScreen;
        game->vfxCamera = vfxCamera;
        // The list holds the addresses of the manager's button fields, so writing through b fills
        // the field itself. Each field gets its own object, and tests tell them apart by pointer,
        // as the names are all the same.
        for (engine::Object** b :
             {&game->buildButton, &game->exploreButton, &game->chopButton, &game->harvestButton,
              &game->recruitButton, &game->fireButton, &game->butcherButton, &game->cureButton})
            *b = e.CreateObject("Button");
        // These names are what OneShots returns, so the sound checks compare against the same
        // words.
        game->buildSound = test::NamedClip("build");
        game->exploreSound = test::NamedClip("explore");
        game->demolishSound = test::NamedClip("demolish");
        game->clickSound = test::NamedClip("click");

        // Gives the cells a plain tile, which the tests rely on when they select or build through
        // board->At without placing a tile first.
        board.FillMap(TileType::Plain);
    }
};

// Holds the scene through a pointer so that a table test can rebuild it for each row. The raw
// pointers below lead into that scene and own nothing; Fresh sets them again, but a tile pointer a
// test took earlier does not survive it.
class GameManagerTest : public ::testing::Test {
  protected:
    std::unique_ptr<GameScene> scene;
    // Short names for the scene's parts.
    engine::MemorySettings* settings = nullptr;
    engine::NullAudio* audio = nullptr;
    test::Board* board = nullptr;
    RecordingRefusals* refusals = nullptr;
    RecordingHud* hud = nullptr;
    RecordingUploader* uploader = nullptr;
    LevelTemplate* level = nullptr;
    StatsManager* stats = nullptr;
    TimeSystem* clock = nullptr;
    GameManager* game = nullptr;
    engine::Object* highlight = nullptr;
    std::array<engine::Object*, 3> ranges{};
    engine::Object* winScreen = nullptr;
    engine::Object* vfxCamera = nullptr;

    void SetUp() override { Fresh(); }

    // A new scene; the old one goes first, so the published managers are the new ones.
    void Fresh() {
        // Without this line make_unique would build the new scene while the old one is still
        // alive, and the old managers would be torn down last. Destroying a published manager can
        // leave GameManager::current null, as the first test shows.
        scene.reset();
        scene = std::make_unique<GameScene>();
        GameScene& s = *scene;
        settings = &s.settings;
        audio = &s.audio;
        board = &s.board;
        refusals = &s.refusals;
        hud = &s.hud;
        uploader = &s.uploader;
        level = s.level;
        stats = s.stats;
        clock = s.clock;
        game = s.game;
        highlight = s.highlight;
        ranges = s.ranges;
        winScreen = s.winScreen;
        vfxCamera = s.vfxCamera;
    }

    // Runs whole engine frames. Goals are tested during a frame, so a test that changes a count or
    // a goal has to step before it reads isCompleted.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            board->engine.Step(kFrame);
    }

    // Keeps just the one-shot clips, in the order they were recorded, so other audio events do not
    // disturb a comparison.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> out;
        for (const engine::AudioEvent& ev : audio->events())
            if (ev.action == "oneshot") out.push_back(ev.clip);
        return out;
    }

    // The order is population, food, wood, stone, gold, faith. Counts returns the same order, so a
    // list of costs can be set and compared position by position.
    void SetCounts(int32_t pop, int32_t food, int32_t wood, int32_t stone, int32_t gold, int32_t faith) {
        stats->population = pop;
        stats->food = food;
        stats->wood = wood;
        stats->stone = stone;
        stats->gold = gold;
        stats->faith = faith;
    }
    std::vector<int32_t> Counts() const {
        return {stats->population, stats->food, stats->wood, stats->stone, stats->gold, stats->faith};
    }
};

// A new manager takes over the published pointer as soon as it is added, without a frame being
// stepped. Destroying it leaves the pointer null; it does not fall back to the first manager,
// which still exists.
TEST_F(GameManagerTest, PublishesItselfAndEndsALeftoverPause) {
    EXPECT_EQ(GameManager::current, game);
    EXPECT_FLOAT_EQ(game->gameSpeed, 1);
    EXPECT_FALSE(game->isCompleted);

    // Zero stands for a pause left over from an earlier scene; adding a manager must bring the
    // time scale back to 1.
    board->engine.time.timeScale = 0;
    auto* second = board->engine.CreateObject("Other")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::current, second);
    EXPECT_FLOAT_EQ(board->engine.time.timeScale, 1);
    board->engine.DestroyImmediate(second->gameObject);
    EXPECT_EQ(GameManager::current, nullptr);
}

// --- selection display ---

TEST_F(GameManagerTest, HighlightFollowsTheTileAndParks) {
    engine::Object* cell = board->Cell(2, 3);
    // A position set by hand, so the highlight can match it only by copying this transform.
    cell->transform.localPosition = {20, 30, 0};
    game->SetHighliteTile(cell->transform);
    EXPECT_EQ(highlight->transform.localPosition, (engine::Vec3{20, 30, 0}));

    game->RemoveHighliteTile();
    // Parking moves the highlight to a fixed spot far from the board, and the next call to
    // SetHighliteTile brings it back.
    EXPECT_EQ(highlight->transform.localPosition, GameManager::kParking);
    EXPECT_EQ(GameManager::kParking, (engine::Vec3{9999, 9999, 999}));
}

// Each size must move its own overlay and leave the other two parked.
TEST_F(GameManagerTest, RangeOverlayBySize) {
    struct Case {
        RangeSize size;
        int moved;  // index into ranges, -1 for none
    };
    for (const Case c : {Case{RangeSize::small, 0}, Case{RangeSize::medium, 1}, Case{RangeSize::large, 2},
                         Case{RangeSize::none, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.size));
        // Overlays stay where an earlier row put them, so they are parked before each row and that
        // state is checked first.
        game->RemoveTileRange();
        for (engine::Object* r : ranges)
            ASSERT_EQ(r->transform.localPosition, GameManager::kParking);
        // A transform that belongs to no object is enough, since the test needs only its position.
        engine::Transform at;
        at.localPosition = {5, 6, 0};
        game->SetTileRange(at, c.size);
        // For RangeSize::none the index is -1, which matches no i, so all three overlays must
        // still be parked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ranges[i]->transform.localPosition,
                      i == c.moved ? at.localPosition : GameManager::kParking);
    }
}

// A size of none does not hide anything: the medium overlay stays at (1, 2) and does not go to (8,
// 9) or to the parking spot. Code that wants the overlay gone has to call RemoveTileRange.
TEST_F(GameManagerTest, RangeNoneLeavesAShownOverlayWhereItWas) {
    engine::Transform first, second;
    first.localPosition = {1, 2, 0};
    second.localPosition = {8, 9, 0};
    game->SetTileRange(first, RangeSize::medium);
    game->SetTileRange(second, RangeSize::none);
    EXPECT_EQ(ranges[1]->transform.localPosition, first.localPosition);
}

TEST_F(GameManagerTest, HighlightPulseTurnsAndGrowsThenSettles) {
    game->HighliteTileAnimation();
    // 0.15 s: at the turn and the full size.
    board->engine.Advance(0.15, 0.01f);
    // The turn can go either way, so only its size is compared. The tolerance leaves room for the
    // steps of 0.01 s.
    EXPECT_NEAR(std::abs(highlight->transform.rotationZ), 5, 0.4);
    EXPECT_NEAR(highlight->transform.localScale.x, 1.2, 0.02);
    EXPECT_NEAR(highlight->transform.localScale.y, 1.2, 0.02);
    // Rotation back by 0.3 s, scale back by 0.4 s.
    board->engine.Advance(0.3, 0.01f);
    EXPECT_FLOAT_EQ(highlight->transform.rotationZ, 0);
    EXPECT_FLOAT_EQ(highlight->transform.localScale.x, 1);
    // The settled scale has 0 in z while x returns to 1, so a comparison with a scale of (1, 1, 1)
    // would fail.
    EXPECT_FLOAT_EQ(highlight->transform.localScale.z, 0);
}

// The direction varies from pulse to pulse, so the test counts 40 of them and asks for more than
// five each way. If both ways were equally likely, a run that fails by chance would come up less
// than twice in a million.
TEST_F(GameManagerTest, HighlightPulseTurnsBothWays) {
    int left = 0, right = 0;
    for (int i = 0; i < 40; ++i) {
        game->HighliteTileAnimation();
        board->engine.Advance(0.15, 0.01f);
        (highlight->transform.rotationZ > 0 ? right : left) += 1;
        // With the 0.15 s above this makes 0.55 s, so a pulse has ended at 0.4 s before the next
        // begins and no turn carries over.
        board->engine.Advance(0.4, 0.01f);
    }
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

// --- goals ---

TEST_F(GameManagerTest, SetGoalCopiesTheSevenGoalsOfTheLevel) {
    // Seven different values, so two goals copied into each other's place would show.
    level->foodGoal = 1;
    level->villasGoal = 2;
    level->goldGoal = 3;
    level->faithGoal = 4;
    level->stoneGoal = 5;
    level->popGoal = 6;
    level->woodGoal = 7;
    game->SetGoal();
    EXPECT_EQ((std::vector<int32_t>{game->foodGoal, game->villasGoal, game->goldGoal, game->faithGoal,
                                    game->stoneGoal, game->popGoal, game->woodGoal}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

// --- exploring ---

TEST_F(GameManagerTest, ExploreCostsAtTheBoundary) {
    struct Case {
        const char* name;
        int32_t population, food;
        bool explored;
        // The exact amounts lacking, population before food. It stays empty in the rows that
        // succeed, where it is not read.
        std::vector<Shortfall> missing = {};
    };
    // The costs are 3 population and 5 food. With 0 and 1 in stock the refusal must list both
    // gaps, 3 and 4, and not stop at the first one found.
    const Case cases[] = {
        {"exactly the costs", 3, 5, true},
        {"one population short", 2, 5, false, {{CurrencyType::population, 1}}},
        {"one food short", 3, 4, false, {{CurrencyType::food, 1}}},
        {"both short", 0, 1, false, {{CurrencyType::population, 3}, {CurrencyType::food, 4}}},
        {"plenty", 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();  // a fresh scene per case
        // Set after Fresh, because each scene has a manager of its own and costs set earlier would
        // be lost with the old one.
        game->explorePopulationCost = 3;
        game->exploreFoodCost = 5;
        SingleTile* tile = board->At(1, 2);
        game->selectedTile = tile;
        stats->population = c.population;
        stats->food = c.food;

        game->ExploreSelectedTile();

        EXPECT_EQ(tile->isExplored, c.explored);
        if (c.explored) {
            EXPECT_EQ(stats->population, c.population - 3);
            EXPECT_EQ(stats->food, c.food - 5);
            EXPECT_EQ(stats->explored, 1);
            // An explored tile shows its own sprite, and it stays selected so that the player can
            // go on with it.
            EXPECT_EQ(tile->CurrentSprite(), tile->tileSprite);
            EXPECT_EQ(game->selectedTile, tile);
            EXPECT_EQ(hud->particles, (std::vector<engine::Object*>{tile->gameObject}));
            EXPECT_EQ(OneShots(), (std::vector<std::string>{"explore"}));
            EXPECT_TRUE(refusals->buttons.empty());
        } else {
            // A refusal takes nothing, even when only one of the two resources is short: with 3
            // population and 4 food, the 3 population must remain.
            EXPECT_EQ(stats->population, c.population);
            EXPECT_EQ(stats->food, c.food);
            EXPECT_EQ(stats->explored, 0);
            EXPECT_TRUE(hud->particles.empty());
            EXPECT_TRUE(OneShots().empty());
            EXPECT_EQ(refusals->buttons, (std::vector<engine::Object*>{game->exploreButton}));
            EXPECT_EQ(refusals->reasons, (std::vector<Refusal>{{RefusalReason::Shortfall, c.missing}}));
        }
    }
}

// --- building ---

TEST_F(GameManagerTest, BuildCostsAtTheBoundary) {
    // Six different costs, so a cost taken from the wrong resource leaves a count other than zero.
    // The order must match SetCounts and kCurrencyTypes, as shortOf indexes all of them.
    const std::vector<int32_t> costs = {1, 2, 3, 4, 5, 6};
    SingleBuild farm;
    farm.populationCost = costs[0];
    farm.foodCost = costs[1];
    farm.woodCost = costs[2];
    farm.stoneCost = costs[3];
    farm.goldCost = costs[4];
    farm.faithCost = costs[5];
    farm.buildingTile = board->content[TileType::Farm];

    // Row -1: every count equals its cost; row i: resource i is one short.
    for (int shortOf = -1; shortOf < 6; ++shortOf) {
        SCOPED_TRACE(shortOf);
        Fresh();
        std::vector<int32_t> counts = costs;
        // For shortOf 2 this leaves 2 wood against a cost of 3, while the other counts still equal
        // their costs.
        if (shortOf >= 0) counts[static_cast<size_t>(shortOf)] -= 1;
        SetCounts(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
        SingleTile* plain = board->At(2, 1);
        game->selectedTile = plain;
        game->selectedBuild = &farm;

        // Affordable is asked before building, since a successful build spends every count down to
        // 0 and would change the answer.
        EXPECT_EQ(game->Affordable(), shortOf < 0);
        game->BuildSelectedBuilding();

        if (shortOf < 0) {
            EXPECT_EQ(Counts(), (std::vector<int32_t>(6, 0)));
            SingleTile* built = board->At(2, 1);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->tileType, TileType::Farm);
            // The plain tile is replaced on the board but remembered by the new one, which is what
            // lets demolishing bring it back.
            EXPECT_EQ(built->originalTile, plain->gameObject);
            // The selection moves to the new tile; left on the old one, later actions would work
            // on a tile that is no longer on the board.
            EXPECT_EQ(game->selectedTile, built);
            EXPECT_EQ(hud->particles, (std::vector<engine::Object*>{built->gameObject}));
            EXPECT_EQ(OneShots(), (std::vector<std::string>{"build"}));
            EXPECT_TRUE(refusals->buttons.empty());
        } else {
            EXPECT_EQ(Counts(), counts);
            EXPECT_EQ(board->At(2, 1), plain);
            EXPECT_EQ(refusals->buttons, (std::vector<engine::Object*>{game->buildButton}));
            // Only the one resource short, by the one it lacks.
            const Refusal why{RefusalReason::Shortfall, {{kCurrencyTypes[shortOf], 1}}};
            EXPECT_EQ(refusals->reasons, std::vector<Refusal>{why});
            EXPECT_TRUE(OneShots().empty());
        }
    }
}

// The counts are plentiful, so the missing selection is the only reason for the answer. Trying to
// build without an entry does nothing at all and does not even report a refusal.
TEST_F(GameManagerTest, NothingSelectedIsNotAffordable) {
    SetCounts(100, 100, 100, 100, 100, 100);
    EXPECT_FALSE(game->Affordable());
    game->selectedTile = board->At(0, 0);
    game->BuildSelectedBuilding();  // no entry chosen: nothing happens
    EXPECT_EQ(board->At(0, 0)->tileType, TileType::Plain);
    EXPECT_TRUE(refusals->buttons.empty());
}

// A building can raise a stored quest key, a counter in the stats, both or neither: Wheat raises
// both, House only a counter, Ship only a key and Farm nothing.
TEST_F(GameManagerTest, BuildRaisesQuestKeysAndProgressCounters) {
    struct Case {
        TileType kind;
        const char* key;  // null: no stored key
        // A pointer to a member names the field and not an object, so the table can be written
        // once and read against the stats of each fresh scene. Null means that no counter moves.
        int32_t StatsManager::*counter;
    };
    const char* const keys[] = {"apothecaryWQ_goal", "wheatsWQ_goal", "boatsWQ_goal", "goldminesQ_goal"};
    const Case cases[] = {
        {TileType::Wheat, "wheatsWQ_goal", &StatsManager::wheats},
        {TileType::House, nullptr, &StatsManager::slums},
        {TileType::Sawmill, nullptr, &StatsManager::sawmills},
        {TileType::Apothecary, "apothecaryWQ_goal", nullptr},
        {TileType::Ship, "boatsWQ_goal", nullptr},
        {TileType::GoldMine, "goldminesQ_goal", nullptr},
        {TileType::Farm, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TileTypeName(c.kind));
        Fresh();
        settings->SetInt("wheatsWQ_goal", 4);  // an existing count goes on from where it was
        SingleBuild entry;
        entry.buildingTile = board->content[c.kind];
        game->selectedTile = board->At(0, 0);
        game->selectedBuild = &entry;
        game->BuildSelectedBuilding();
        ASSERT_EQ(board->At(0, 0)->tileType, c.kind);
        // Checks all four keys in each row, so a building that raises another one's key fails too.
        // The wheat key starts at 4 and must read 5 after Wheat and still 4 after the others.
        for (const char* k : keys) {
            const int before = std::string(k) == "wheatsWQ_goal" ? 4 : 0;
            const bool raised = c.key && std::string(c.key) == k;
            EXPECT_EQ(settings->GetInt(k, 0), before + (raised ? 1 : 0)) << k;
        }
        for (int32_t StatsManager::*counter :
             {&StatsManager::wheats, &StatsManager::slums, &StatsManager::sawmills})
            EXPECT_EQ(stats->*counter, counter == c.counter ? 1 : 0);
    }
}

// Placing a wonder raises currentWonderTiles at once, but winning waits for a frame. With an
// objective of 2, the first wonder gives 1 and no win, the second gives 2 and the win.
TEST_F(GameManagerTest, AWonderLevelIsWonByTheSecondWonder) {
    game->objectiveWonderTiles = 2;
    SingleBuild wonder;
    wonder.buildingTile = &board->content.wonderBuilt;
    wonder.isWonder = true;
    for (int i = 0; i < 2; ++i) {
        game->selectedTile = board->At(i, 0);
        game->selectedBuild = &wonder;
        game->BuildSelectedBuilding();
        EXPECT_EQ(game->currentWonderTiles, i + 1);
        Step();
        EXPECT_EQ(game->isCompleted, i == 1);
    }
}

// --- delegated actions ---

TEST_F(GameManagerTest, DemolishAsksFirstThenDemolishesWithItsSound) {
    // A Farm is built first so that there is something to demolish. The entry's tile decides what
    // is placed.
    SingleBuild house;
    house.buildingTile = board->content[TileType::Farm];
    SingleTile* plain = board->At(3, 3);
    game->selectedTile = plain;
    game->selectedBuild = &house;
    game->BuildSelectedBuilding();

    // This only opens the question and plays the click; nothing is demolished until
    // DemolishSelectedTile is called, which the test does in place of the player's answer.
    game->DemolishVerification();
    EXPECT_EQ(hud->demolishVerifications, 1);
    game->DemolishSelectedTile();
    // The very same tile object comes back, not a new plain tile, so whatever state it held is
    // still there.
    EXPECT_EQ(board->At(3, 3), plain);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"build", "click", "demolish"}));
}

// Extinguishing costs 5 population and curing 40 food. The rows sit at the price and just below
// it, and one with nobody at all checks that the whole price is reported as lacking.
TEST_F(GameManagerTest, ExtinguishAndCureAtTheirPrices) {
    struct Case {
        const char* name;
        // True sets a fire and calls Extinguish; false makes a plague and calls Cure.
        bool fire;
        int32_t population, food;
        bool cleared;
        // Null in the rows that succeed; it is followed only in the refused branch.
        engine::Object* GameManager::*refusedButton;
        Shortfall missing = {};
    };
    const Case cases[] = {
        {"extinguish with 5 population", true, 5, 0, true, nullptr},
        {"extinguish with 4 population",
         true,
         4,
         0,
         false,
         &GameManager::fireButton,
         {CurrencyType::population, 1}},
        {"extinguish with nobody",
         true,
         0,
         0,
         false,
         &GameManager::fireButton,
         {CurrencyType::population, 5}},
        {"cure with 40 food", false, 0, 40, true, nullptr},
        {"cure with 39 food", false, 0, 39, false, &GameManager::cureButton, {CurrencyType::food, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SingleTile* tile = board->At(1, 1);
        tile->isExplored = true;
        tile->isDestructable = true;
        stats->population = c.population;
        stats->food = c.food;
        if (c.fire)
            tile->CreateFire();
        else
            tile->CreatePlague();
        game->selectedTile = tile;
        if (c.fire)
            game->Extinguish();
        else
            game->Cure();
        // Reads the cell again, so the check is made on whichever tile stands there after the
        // action.
        SingleTile* now = board->At(1, 1);
        EXPECT_EQ(c.fire ? now->isOnFire : now->isPlagued, !c.cleared);
        if (c.cleared) {
            // The price comes out of one resource and the other is left alone: extinguishing with
            // 5 population ends at 0, and food does not change.
            EXPECT_EQ(stats->population, c.fire ? 0 : c.population);
            EXPECT_EQ(stats->food, c.fire ? c.food : 0);
            EXPECT_TRUE(refusals->buttons.empty());
        } else {
            EXPECT_EQ(stats->population, c.population);
            EXPECT_EQ(stats->food, c.food);
            EXPECT_EQ(refusals->buttons, (std::vector<engine::Object*>{game->*c.refusedButton}));
            EXPECT_EQ(refusals->reasons, (std::vector<Refusal>{{RefusalReason::Shortfall, {c.missing}}}));
        }
    }
}

// The explanation depends on reach. From (1, 1), the cell (1, 2) differs in one coordinate by one
// and stays silent, while (2, 2) differs in both and is explained.
TEST_F(GameManagerTest, ATapOnFogOutOfReachSaysWhyBesideTheCell) {
    struct Case {
        const char* name;
        int32_t x, y;
        bool explained;
    };
    // (1, 1) explored: its orthogonal neighbours are in reach, a diagonal or a cell further off is not.
    const Case cases[] = {
        {"beside explored land", 1, 2, false},
        {"diagonal to it", 2, 2, true},
        {"far off", 3, 3, true},
        {"the explored cell itself", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Explores the tile directly and not through the manager, so this row does not depend on
        // exploration costs or a selection.
        board->At(1, 1)->ExploreTile();
        SingleTile* tile = board->At(c.x, c.y);
        tile->ClickTileSelect();
        if (c.explained) {
            ASSERT_EQ(refusals->explained.size(), 1u);
            EXPECT_EQ(refusals->explained[0].near, tile->gameObject);
            EXPECT_EQ(refusals->explained[0].why, Refusal::Because(RefusalReason::FogOutOfReach));
        } else {
            EXPECT_TRUE(refusals->explained.empty());
        }
        // Nothing was pressed, so nothing shakes and nothing is paid.
        EXPECT_TRUE(refusals->buttons.empty());
    }
}

// Calls each refusal method directly and checks that it passes its own button along with the
// reason unchanged.
TEST_F(GameManagerTest, EachRefusalShakesItsOwnButtonWithItsReason) {
    struct Case {
        // Pointers to members, so one loop can call every refusal and look up the button that
        // belongs to it.
        void (GameManager::*refusal)(const Refusal&);
        engine::Object* GameManager::*button;
    };
    const Case cases[] = {
        {&GameManager::ChopNotAffordable, &GameManager::chopButton},
        {&GameManager::HarvestNotAffordable, &GameManager::harvestButton},
        {&GameManager::ButcherNotAffordable, &GameManager::butcherButton},
        {&GameManager::RecruitNotAffordable, &GameManager::recruitButton},
        {&GameManager::FireNotAffordable, &GameManager::fireButton},
        {&GameManager::CureNotAffordable, &GameManager::cureButton},
    };
    std::vector<engine::Object*> expected;
    std::vector<Refusal> reasons;
    int32_t amount = 0;
    for (const Case& c : cases) {
        // A different amount each time, so a reason handed to the wrong refusal shows.
        const Refusal why{RefusalReason::Shortfall, {{CurrencyType::food, ++amount}}};
        (game->*c.refusal)(why);
        expected.push_back(game->*c.button);
        reasons.push_back(why);
    }
    EXPECT_EQ(refusals->buttons, expected);
    EXPECT_EQ(refusals->reasons, reasons);
    // Without a heads-up display a refusal changes nothing and does not fail.
    game->refusalFeedback = nullptr;
    // The count of recorded buttons must stay as it was, which shows that the call neither crashed
    // nor reached the recorder.
    game->ChopNotAffordable({});
    EXPECT_EQ(refusals->buttons.size(), expected.size());
}

// --- goal test ---

TEST_F(GameManagerTest, EachGoalWinsWhenReachedAndNotBefore) {
    // Pairs a goal with the count it is measured by. A goal tested against the wrong count would
    // fail to win at 50.
    struct Case {
        const char* name;
        int32_t GameManager::*goal;
        int32_t StatsManager::*count;
    };
    const Case cases[] = {
        {"food", &GameManager::foodGoal, &StatsManager::food},
        {"villas", &GameManager::villasGoal, &StatsManager::villas},
        {"gold", &GameManager::goldGoal, &StatsManager::gold},
        {"faith", &GameManager::faithGoal, &StatsManager::faith},
        {"population", &GameManager::popGoal, &StatsManager::population},
        {"stone", &GameManager::stoneGoal, &StatsManager::stone},
        {"wood", &GameManager::woodGoal, &StatsManager::wood},
    };
    // The same scene is stepped at 49 and again at 50, so the row also shows that goals are tested
    // anew in later frames, not just once at the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        game->*c.goal = 50;
        stats->*c.count = 49;
        Step();
        EXPECT_FALSE(game->isCompleted);
        stats->*c.count = 50;
        Step();
        EXPECT_TRUE(game->isCompleted);
    }
}

// Zero means that a goal is not set. A plain comparison of count against goal would win at once
// here, since 100000 is above 0 and even 0 wonders would reach an objective of 0.
TEST_F(GameManagerTest, AGoalOfZeroNeverWins) {
    SetCounts(100000, 100000, 100000, 100000, 100000, 100000);
    stats->villas = 100000;
    game->objectiveWonderTiles = 0;
    Step(10);
    EXPECT_FALSE(game->isCompleted);
}

// Goals are alternatives: reaching one wins although the other is still open. Each row meets just
// the one it names, food at 30 or wood at 20.
TEST_F(GameManagerTest, EitherOfTwoGoalsWins) {
    for (bool byWood : {false, true}) {
        SCOPED_TRACE(byWood);
        Fresh();
        game->foodGoal = 30;
        game->woodGoal = 20;
        (byWood ? stats->wood : stats->food) = byWood ? 20 : 30;
        Step();
        EXPECT_TRUE(game->isCompleted);
    }
}

// Follows the whole victory sequence: completion in the first frame, then a wait of one second,
// then the screen, the stop, the camera, the score text and the upload.
TEST_F(GameManagerTest, ALevelMetAtTheStartIsWonOnItsFirstFrame) {
    game->foodGoal = 10;
    stats->food = 10;
    clock->seconds = 123.4f;
    Step();
    EXPECT_TRUE(game->isCompleted);
    // The win screen follows one second of engine time later.
    board->engine.Advance(1.0 - 2 * kFrame, kFrame);
    EXPECT_FALSE(winScreen->activeSelf());
    EXPECT_FLOAT_EQ(game->gameSpeed, 1);
    Step(2);
    EXPECT_TRUE(winScreen->activeSelf());
    EXPECT_FLOAT_EQ(game->gameSpeed, 0);
    EXPECT_EQ(vfxCamera->transform.localPosition, (engine::Vec3{4, 7, 100}));
    // The player sees elapsed years, 36 seconds each, to one decimal: 123.4 / 36 is 3.43. The
    // upload below carries the plain seconds instead.
    EXPECT_EQ(hud->winScore, "3.4");  // 123.4 / 36
    ASSERT_EQ(uploader->uploads.size(), 1u);
    EXPECT_FLOAT_EQ(uploader->uploads[0].score, 123.4f);
    EXPECT_EQ(uploader->uploads[0].campaign, 3);
}

// The start count of 15 and the bonus of 5 add up to the goal of 20, so set-up alone wins the
// level. Wood at 999 stays out of reach and shows that the other goals are handed over too.
TEST_F(GameManagerTest, LevelSetUpHandsTheGoalsAndAMetGoalWinsAtOnce) {
    // The start counts with the chosen bonus already meet the food goal.
    level->foodStart = 15;
    level->foodGoal = 20;
    level->woodGoal = 999;
    SceneTransferObject::current->foodBonus = 5;
    auto* levelManager = board->engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
    // Everything is connected before the first Step, because the level set-up hands out the goals
    // and counts during that frame, through these pointers.
    levelManager->goals = game;
    levelManager->statsManager = stats;
    game->levelManager = levelManager;
    Step();
    EXPECT_EQ(game->foodGoal, 20);
    EXPECT_EQ(game->woodGoal, 999);
    EXPECT_EQ(stats->food, 20);
    EXPECT_TRUE(game->isCompleted);
}

// The wonder objective of 1 wins the level. Victory then clears the food, villas, gold and faith
// goals, while stone, population and wood keep 8, 9 and 10, so code that runs after a win cannot
// take all goals to be zero.
TEST_F(GameManagerTest, VictoryClearsTheWonderCountAndFourGoals) {
    game->objectiveWonderTiles = 1;
    game->currentWonderTiles = 1;
    game->foodGoal = 1000;
    game->villasGoal = 5;
    game->goldGoal = 6;
    game->faithGoal = 7;
    game->stoneGoal = 8;
    game->popGoal = 9;
    game->woodGoal = 10;
    Step();
    // Just past the one-second wait, as the goals are read after the victory sequence has run.
    board->engine.Advance(1.1);
    EXPECT_EQ(game->currentWonderTiles, 0);
    EXPECT_EQ((std::vector<int32_t>{game->foodGoal, game->villasGoal, game->goldGoal, game->faithGoal,
                                    game->stoneGoal, game->popGoal, game->woodGoal}),
              (std::vector<int32_t>{0, 0, 0, 0, 8, 9, 10}));
}

// Both calls come before any frame, so the second arrives while the first victory is still
// waiting. It must be ignored, or the score would be uploaded and logged twice.
TEST_F(GameManagerTest, TwoCompletionsStartOneVictory) {
    game->ObjectiveComplete();
    game->ObjectiveComplete();
    board->engine.Advance(3);
    EXPECT_EQ(uploader->uploads.size(), 1u);
    EXPECT_EQ(engine::Log::Count("Save score:"), 1u);
}

// The best time is stored as whole tenths of a second under the level's name, with the rest cut
// off and not rounded: 49.95 s becomes 499. Only a smaller number replaces it, so an equal time of
// 500 is neither saved nor logged.
TEST_F(GameManagerTest, BestTimeIsKeptOnlyWhenShorter) {
    struct Case {
        const char* name;
        // No value means a first win, which is stored however slow it is: 1500 s gives 15000.
        std::optional<int> stored;
        float seconds;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {"first win", std::nullopt, 40.05f, 400, true},
        {"first win slower than the default", std::nullopt, 1500, 15000, true},
        {"shorter", 500, 40, 400, true},
        {"equal", 500, 50, 500, false},
        {"longer", 500, 60, 500, false},
        {"a tenth shorter", 500, 49.95f, 499, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The log is shared between rows, so a line from an earlier row would otherwise pass for
        // one from this row.
        engine::Log::Clear();
        settings->DeleteAll();
        if (c.stored) settings->SetInt(level->levelName, *c.stored);
        clock->seconds = c.seconds;
        game->ObjectiveComplete();
        board->engine.Advance(1.1);
        // The default of -1 cannot be a real time, so a score that was never stored fails here.
        EXPECT_EQ(settings->GetInt(level->levelName, -1), c.expected);
        EXPECT_EQ(engine::Log::Contains("Save score:" + std::to_string(c.expected)), c.logged);
    }
}

// Two speeds are involved. Closing the panel sets the engine's time scale to 1, but the game speed
// stays 0 and the level stays completed, so play does not go on behind the closed panel.
TEST_F(GameManagerTest, ClosingTheWinPanelDoesNotResumeTheGame) {
    game->ObjectiveComplete();
    board->engine.Advance(1.1);
    ASSERT_TRUE(winScreen->activeSelf());
    // Neither 0 nor 1, so the check below passes only if closing the panel sets the scale itself.
    board->engine.time.timeScale = 0.5f;
    game->CloseWinPanel();
    EXPECT_FLOAT_EQ(board->engine.time.timeScale, 1);
    EXPECT_EQ(vfxCamera->transform.localPosition, (engine::Vec3{4, 7, 0}));
    EXPECT_FALSE(winScreen->activeSelf());
    EXPECT_FLOAT_EQ(game->gameSpeed, 0);
    EXPECT_TRUE(game->isCompleted);
}

}  // namespace
}  // namespace kemet
