// Disasters felt: the banner naming each outbreak the disaster engine strikes with its tile, its place
// and its sound, lines taking turns, spreads counted on their line, a tap selecting the tile; and the
// gauges showing a disaster under way beside the risk of the next one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Audio.h"
#include "engine/services/Localization.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/Disaster.h"
#include "model/TileType.h"
#include "play/DisasterManipulator.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "sound/SoundManager.h"
#include "support/BoardFixture.h"
#include "support/DisasterGauge.h"
#include "support/GameSceneFixture.h"
#include "support/PlayScene.h"
#include "ui/DisasterBanner.h"
#include "ui/RefusalLine.h"

namespace kemet {
namespace {

// The stub board's tiles are named "tile.<Kind>": their English names here, beside the shipped sheets.
constexpr const char* kStubNames =
    "key,English\n"
    "tile.House,House\n"
    "tile.Farm,Farm\n"
    "tile.Plain,Plain\n"
    "tile.Water,Water\n"
    "tile.Flood,Flood\n";

// A 5 x 5 board with the game controller, the disaster engine (stepped by hand) and the banner wired
// as the game scene wires them.
struct BannerScene : test::PlayScene {
    DisasterBanner* banner = nullptr;
    engine::Label* line = nullptr;
    engine::Object* plate = nullptr;

    BannerScene() : PlayScene(5) {
        EXPECT_TRUE(text.LoadDirectory(fixtures::kContentDir / "localization"));
        EXPECT_TRUE(text.LoadSheetText(kStubNames, "stub.csv"));
        engine::Engine& e = board.engine;
        e.services.localization = &text;
        level->initialFireCount = level->initialFloodCount = level->initialPlagueCount = 1;
        level->fireSpreadTimeMax = 10;
        level->plagueSpreadTimeMax = 10;
        level->destructionByFireTimeMax = 1000;
        PlayScene::stats->population = 100;
        AddDisasterEngine();

        engine::Object* holder = e.CreateObject("DisasterBanners");
        banner = holder->AddComponent<DisasterBanner>();
        plate = e.CreateObject("DisasterBanner", holder);
        line = e.CreateObject("DisasterBannerText", plate)->AddComponent<engine::Label>();
        auto* press = plate->AddComponent<engine::Button>();
        press->AddListener([b = banner] { b->Tap(); });
        banner->plate = plate;
        banner->line = line;
        banner->fireSound = events->fireSound;
        banner->floodSound = events->floodSound;
        banner->plagueSound = events->plagueSound;
        banner->map = board.mapManager;
        banner->events = events;
        banner->soundManager = sound;
        events->alerts = banner;
    }

    // Houses on plains beside a column of water; all explored.
    void Lay() {
        board.FillMap([](int32_t x, int32_t y) {
            if (y == 0) return TileType::Water;
            return (x + y) % 2 ? TileType::House : TileType::Plain;
        });
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 5; ++y)
                board.Explore(x, y);
    }

    // The disaster engine strikes these cells, as a countdown that ran out would.
    void Strike(Disaster kind, const std::vector<GridCell>& cells) {
        events->eventStartTiles.clear();
        for (GridCell c : cells)
            events->eventStartTiles.push_back(board.Cell(c.x, c.y));
        if (kind == Disaster::Fire) events->InitiateFire();
        if (kind == Disaster::Flood) events->InitiateFlood();
        if (kind == Disaster::Plague) events->InitiatePlague();
    }

    StatsManager& stats() { return *game->statsManager; }

    void Step(float seconds) { board.engine.Advance(seconds, 0.05f); }
};

TEST(DisasterBannerTest, AnOutbreakIsNamedWithItsTileItsPlaceAndItsSound) {
    struct Case {
        const char* name;
        Disaster kind;
        GridCell cell;  // struck
        std::string text;
        int32_t shownX, shownY;  // the cell the line names
        const char* sound;
    };
    const Case cases[] = {
        // Cell (x 1, y 2) is in the second row, third column.
        {"fire on a house", Disaster::Fire, {1, 2}, "Fire at House (3, 2)", 1, 2, "fire"},
        {"plague on a house", Disaster::Plague, {3, 4}, "Plague at House (5, 4)", 3, 4, "plague"},
        // The water overflows onto its one floodable neighbour, the house at (0, 1), which the line
        // names: not the flood lying on it.
        {"flood from the water", Disaster::Flood, {0, 0}, "Flood at House (2, 1)", 0, 1, "flood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerScene s;
        s.Lay();
        s.board.engine.Step(0);
        EXPECT_FALSE(s.plate->activeSelf());
        s.Strike(c.kind, {c.cell});
        ASSERT_TRUE(s.banner->Showing());
        EXPECT_TRUE(s.plate->activeSelf());
        EXPECT_EQ(s.banner->ShownKind(), c.kind);
        EXPECT_EQ(s.banner->Text(), c.text);
        EXPECT_EQ(s.line->text, s.banner->Text());
        EXPECT_EQ(s.banner->ShownX(), c.shownX);
        EXPECT_EQ(s.banner->ShownY(), c.shownY);
        // One sound, the banner's: the engine leaves it to the banner.
        EXPECT_EQ(s.OneShots(), std::vector<std::string>{c.sound});

        // It stays a few seconds, then goes.
        s.Step(DisasterBanner::kShowSeconds - 0.2f);
        EXPECT_TRUE(s.banner->Showing());
        s.Step(0.4f);
        EXPECT_FALSE(s.banner->Showing());
        EXPECT_FALSE(s.plate->activeSelf());
        EXPECT_EQ(s.banner->Text(), "");
    }
}

// The camp is the settlement's main building: the line calls it that rather than a place named "Camp".
TEST(DisasterBannerTest, AFloodOnTheCampNamesTheMainBuildingInEveryLanguage) {
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"English", "Flood at the main building (2, 1)"},
        {"Czech", "Povodeň: hlavní budova (2, 1)"},
        {"German", "Flut: Hauptgebäude (2, 1)"},
        {"Spanish", "Inundación: edificio principal (2, 1)"},
        {"Russian", "Наводнение: главное здание (2, 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        BannerScene s;
        s.Lay();
        ASSERT_TRUE(s.text.SetLanguage(c.language));
        // The water's one floodable neighbour is the camp at (0, 1).
        s.board.mapManager->SwapTile(0, 1, s.board.content[TileType::Camp], false, false);
        s.board.Explore(0, 1);
        s.board.engine.Step(0);
        s.Strike(Disaster::Flood, {{0, 0}});
        ASSERT_TRUE(s.banner->Showing());
        EXPECT_EQ(s.banner->ShownX(), 0);
        EXPECT_EQ(s.banner->ShownY(), 1);
        EXPECT_EQ(s.banner->Text(), c.text);
    }
}

TEST(DisasterBannerTest, TheLineFollowsTheLanguage) {
    BannerScene s;
    s.Lay();
    ASSERT_TRUE(s.text.SetLanguage("German"));
    s.Strike(Disaster::Fire, {{1, 2}});
    // The stub names have English only, which the other languages fall back to.
    EXPECT_EQ(s.banner->Text(), "Feuer: House (3, 2)");
}

TEST(DisasterBannerTest, SeveralOutbreaksTakeTurnsAndNeverStack) {
    BannerScene s;
    s.Lay();
    s.board.engine.Step(0);
    s.Strike(Disaster::Fire, {{1, 2}, {2, 1}});
    s.Strike(Disaster::Plague, {{3, 4}});
    EXPECT_EQ(s.banner->Text(), "Fire at House (3, 2)");
    EXPECT_EQ(s.banner->Waiting(), 2u);
    EXPECT_EQ(s.OneShots(), std::vector<std::string>{"fire"});

    // While others wait a line stays the shorter time; each comes up with its own sound.
    s.Step(DisasterBanner::kShowSecondsWhileOthersWait + 0.1f);
    EXPECT_EQ(s.banner->Text(), "Fire at House (2, 3)");
    s.Step(DisasterBanner::kShowSecondsWhileOthersWait);
    EXPECT_EQ(s.banner->Text(), "Plague at House (5, 4)");
    EXPECT_EQ(s.banner->Waiting(), 0u);
    EXPECT_EQ(s.OneShots(), (std::vector<std::string>{"fire", "fire", "plague"}));
    // The last one alone gets the full time.
    s.Step(DisasterBanner::kShowSecondsWhileOthersWait + 0.2f);
    EXPECT_TRUE(s.banner->Showing());
    s.Step(DisasterBanner::kShowSeconds);
    EXPECT_FALSE(s.banner->Showing());
}

TEST(DisasterBannerTest, AnOutbreakPutOutWhileItWaitedIsNotTold) {
    BannerScene s;
    s.Lay();
    s.board.engine.Step(0);
    s.Strike(Disaster::Fire, {{1, 2}, {2, 1}, {3, 2}});
    s.board.At(2, 1)->ExtinguishTile(false);
    ASSERT_FALSE(s.board.At(2, 1)->isOnFire);
    s.Step(DisasterBanner::kShowSecondsWhileOthersWait + 0.1f);
    EXPECT_EQ(s.banner->Text(), "Fire at House (3, 4)");
}

TEST(DisasterBannerTest, SpreadsAreCountedOnTheirLineNotToldApart) {
    BannerScene s;
    s.Lay();
    s.board.engine.Step(0);
    s.Strike(Disaster::Fire, {{1, 2}});
    s.Strike(Disaster::Plague, {{3, 4}});
    // Two fires and a plague spread to neighbours: no new line, the newest line of each kind counts.
    s.board.At(1, 3)->CreateFire();
    s.board.At(0, 2)->CreateFire();
    s.board.At(4, 4)->CreatePlague();
    EXPECT_EQ(s.banner->Waiting(), 1u);
    EXPECT_EQ(s.banner->Text(), "Fire at House (3, 2), spread to 2 more");
    EXPECT_EQ(s.line->text, s.banner->Text());
    EXPECT_EQ(s.OneShots(), std::vector<std::string>{"fire"});
    s.Step(DisasterBanner::kShowSecondsWhileOthersWait + 0.1f);
    EXPECT_EQ(s.banner->Text(), "Plague at House (5, 4), spread to 1 more");

    // A spread with no line of its kind left raises none.
    s.Step(DisasterBanner::kShowSeconds + 0.1f);
    s.board.At(2, 2)->CreateFire();
    EXPECT_FALSE(s.banner->Showing());
}

TEST(DisasterBannerTest, ATapSelectsTheTileAndBringsUpTheNextLine) {
    BannerScene s;
    s.Lay();
    s.board.engine.Step(0);
    s.Strike(Disaster::Fire, {{1, 2}});
    s.Strike(Disaster::Plague, {{3, 4}});
    ASSERT_EQ(s.game->selectedTile, nullptr);
    ASSERT_TRUE(s.plate->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(s.game->selectedTile, s.board.At(1, 2));
    EXPECT_EQ(s.banner->Text(), "Plague at House (5, 4)");
    s.banner->Tap();
    EXPECT_EQ(s.game->selectedTile, s.board.At(3, 4));
    EXPECT_FALSE(s.banner->Showing());
    // Nothing on show: a tap does nothing.
    s.banner->Tap();
    EXPECT_EQ(s.game->selectedTile, s.board.At(3, 4));
}

// The real game scene, a finger on the screen and the loop stepped by hand: the banner as it goes by
// itself leaves its place taking no taps for a moment, so a tap aimed at it does not fall on the fog.
TEST(DisasterBannerTest, ATapAsTheBannerGoesIsSwallowedThenTheMapTakesTapsAgain) {
    fixtures::GameSceneFixture f;
    engine::EventSystem events{f.e};
    f.e.SetInputHandler(&events);
    ASSERT_TRUE(f.Start(8));  // Alexandria: fires on from the start
    f.e.Advance(1, 0.05f);
    auto* banner = f.e.FindComponent<DisasterBanner>(true);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->tapGuard, nullptr);
    GameManager* game = GameManager::current;
    auto* refusal = f.e.FindComponent<RefusalLine>(true);
    ASSERT_NE(refusal, nullptr);
    auto tap = [&](engine::Vec2 at) {
        f.e.PushInput(engine::InputEvent::Down(at.x, at.y));
        f.e.PushInput(engine::InputEvent::Up(at.x, at.y));
        f.e.Step(1.0f / 60);
    };
    // Strike a fire as a countdown that ran out would.
    auto strike = [&] {
        EventManager::current->selectedDisaster = Disaster::Fire;
        EventManager::current->time = 0.01f;
        f.e.Step(1.0f / 60);
        ASSERT_TRUE(banner->Showing());
    };

    strike();
    const engine::Vec2 place = banner->plate->WorldMatrix().Apply({0, 0});
    // Under the banner's middle lies a cell of the map.
    banner->plate->SetActive(false);
    engine::Widget* under = events.HitTest(place);
    banner->plate->SetActive(true);
    ASSERT_NE(under, nullptr);
    SingleTile* cell = under->gameObject->GetComponent<SingleTile>();
    ASSERT_NE(cell, nullptr) << under->gameObject->name;

    // Left alone, it goes; the tap that meant it reaches nothing, for a moment only.
    f.e.Advance(DisasterBanner::kShowSeconds, 0.05f);
    ASSERT_FALSE(banner->Showing());
    EXPECT_TRUE(banner->Guarding());
    f.e.Advance(0.1f, 0.05f);
    game->selectedTile = nullptr;
    tap(place);
    EXPECT_EQ(game->selectedTile, nullptr) << "the tap reached the map under the banner";
    EXPECT_FALSE(refusal->shown()) << refusal->shownText();
    f.e.Advance(DisasterBanner::kTapGuardSeconds, 0.05f);
    EXPECT_FALSE(banner->Guarding());
    EXPECT_FALSE(banner->tapGuard->activeSelf());
    tap(place);
    EXPECT_TRUE(game->selectedTile == cell || refusal->shown()) << "the map took no tap afterwards";

    // A tap on the banner while it is up still selects its tile, and leaves no guard behind.
    game->selectedTile = nullptr;
    f.e.Advance(RefusalLine::kShowTime + 0.1f, 0.05f);
    strike();
    const GridCell named{banner->ShownX(), banner->ShownY()};
    tap(place);
    ASSERT_NE(game->selectedTile, nullptr);
    EXPECT_EQ((GridCell{game->selectedTile->corX, game->selectedTile->corY}), named);
    EXPECT_FALSE(banner->Guarding());
}

TEST(DisasterBannerTest, WithoutABannerTheEngineStillSoundsTheStrike) {
    BannerScene s;
    s.Lay();
    s.events->alerts = nullptr;
    s.Strike(Disaster::Fire, {{1, 2}});
    EXPECT_EQ(s.OneShots(), std::vector<std::string>{"fire"});
    EXPECT_FALSE(s.banner->Showing());
}

TEST(DisasterBannerTest, ABannerThatGoesIsForgottenByTheEngine) {
    BannerScene s;
    s.Lay();
    s.board.engine.Destroy(s.banner->gameObject);
    s.board.engine.Step(0);
    EXPECT_EQ(s.events->alerts, nullptr);
    s.Strike(Disaster::Fire, {{1, 2}});  // no dangling banner to tell
    EXPECT_EQ(s.OneShots(), std::vector<std::string>{"fire"});
}

// --- the gauges ---

TEST(RagingGaugeTest, AGaugeCountsItsDisasterUnderWayAndGoesBackToItsRiskAfter) {
    struct Case {
        const char* name;
        Disaster kind;
        GridCell cell;
        const char* one;
        const char* two;  // after a spread
    };
    // The board's ten houses make every risk 11 + 10.
    const Case cases[] = {
        {"fire", Disaster::Fire, {1, 2}, "Burning: 1", "Burning: 2"},
        {"flood", Disaster::Flood, {0, 0}, "Flooded: 1", ""},
        {"plague", Disaster::Plague, {3, 4}, "Sick: 1", "Sick: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerScene s;
        s.Lay();
        engine::Engine& e = s.board.engine;
        DisasterManipulator* gauges[] = {test::MakeGauge(e, "FloodGauge"), test::MakeGauge(e, "FireGauge"),
                                         test::MakeGauge(e, "PlagueGauge")};
        const char* kinds[] = {"flood", "fire", "plague"};
        for (int i = 0; i < 3; ++i)
            gauges[i]->ragingKey = std::string("gauge.raging.") + kinds[i];
        s.events->floodManipulator = gauges[0];
        s.events->fireManipulator = gauges[1];
        s.events->plagueManipulator = gauges[2];
        DisasterManipulator* own = gauges[static_cast<int>(c.kind)];
        auto frame = [&] {
            s.events->UpdateRisks();
            s.events->Update(0.05f);
        };
        frame();
        for (DisasterManipulator* g : gauges)
            EXPECT_EQ(g->percentage->text, "21%");

        s.Strike(c.kind, {c.cell});
        frame();
        EXPECT_EQ(own->percentage->text, c.one);
        EXPECT_FLOAT_EQ(own->smallFillIndicator->fillAmount, 1.0f);
        EXPECT_EQ(own->smallFillIndicator->sprite->name, "smallRed");
        EXPECT_EQ(own->bigFillIndicator->sprite->name, "bigRed");
        // The others go on showing their risk: 21 %, or 20 % once a flood lies on a house.
        const int32_t risks[] = {s.events->floodRisk, s.events->fireRisk, s.events->plagueRisk};
        for (int i = 0; i < 3; ++i)
            if (gauges[i] != own) {
                EXPECT_EQ(gauges[i]->percentage->text, std::to_string(risks[i]) + "%");
            }

        if (c.kind == Disaster::Flood) continue;  // a flood drains on its own clock
        // A spread adds to the count; once it is all put out the gauge shows the risk again.
        SingleTile* neighbour = s.board.At(c.cell.x, c.cell.y - 1);
        if (c.kind == Disaster::Fire) neighbour->CreateFire();
        if (c.kind == Disaster::Plague) neighbour->CreatePlague();
        frame();
        EXPECT_EQ(own->percentage->text, c.two);
        s.stats().food = 100;
        for (SingleTile* t : {s.board.At(c.cell.x, c.cell.y), neighbour}) {
            if (c.kind == Disaster::Fire) t->ExtinguishTile(false);
            if (c.kind == Disaster::Plague) t->CureTile(false);
        }
        frame();
        EXPECT_EQ(own->percentage->text, "21%");
        EXPECT_EQ(own->smallFillIndicator->sprite->name, "smallGreen");
    }
}

}  // namespace
}  // namespace kemet
