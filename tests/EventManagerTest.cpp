// The disaster engine: risks from the buildings on the map, the weighted choice of the next kind, the
// countdown, the strike count by risk and the start tiles, and the gauges it drives.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/Disaster.h"
#include "model/TileType.h"
#include "play/DisasterManipulator.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "sound/SoundManager.h"
#include "support/BoardFixture.h"
#include "support/DisasterGauge.h"
#include "support/PlayScene.h"

namespace kemet {
namespace {

using test::MakeGauge;

// A board with the level in play, the game controller (game speed, selection) and the disaster
// engine with its three gauges. The disaster engine is stepped by hand: it is disabled so the frame
// loop neither starts nor updates it, and tests call Start and Update themselves.
struct DisasterScene : test::PlayScene {
    // The default seed makes a test that names none run with 1234 each time, so its random draws
    // repeat from run to run.
    explicit DisasterScene(int32_t side, uint64_t seed = 1234) : PlayScene(side, seed) {
        AddDisasterEngine();
        engine::Engine& e = board.engine;
        events->floodManipulator = MakeGauge(e, "FloodGauge");
        events->fireManipulator = MakeGauge(e, "FireGauge");
        events->plagueManipulator = MakeGauge(e, "PlagueGauge");
    }

    // Writes the base counts to the level, not to the disaster engine. Tests that look at the
    // choice of a kind follow this with SetInitialCounts or Start; those that call
    // FillStartEventTiles directly do without. A count of 0 switches that kind off.
    void Counts(int32_t flood, int32_t fire, int32_t plague) {
        level->initialFloodCount = flood;
        level->initialFireCount = fire;
        level->initialPlagueCount = plague;
    }
};

// --- strike count ---

TEST(EventManagerTest, DisasterCountByRisk) {
    // The pairs sit on both sides of each band edge: up to 32 the count drops by one, 33 to 66
    // leaves it alone, and from 67 it grows by three. A risk below zero falls in the low band.
    const std::pair<int32_t, int32_t> cases[] = {{0, -1}, {32, -1}, {33, 0},  {50, 0},
                                                 {66, 0}, {67, 3},  {100, 3}, {-5, -1}};
    for (auto [risk, adjust] : cases)
        EXPECT_EQ(EventManager::GetDisasterCount(risk), adjust) << risk;
}

// --- risks ---

TEST(EventManagerTest, RisksFromTheBuiltTilesWithTheCapBeforeTheReduction) {
    struct Case {
        const char* name;
        std::map<int32_t, TileType> cells;  // cell index x * 10 + y; the rest are plains
        TileType rest;
        int32_t fire, flood, plague;
    };
    // Each building adds 1 to a base of 11, or 5 if its type boosts that risk; the sum is capped
    // at 100, then protection is taken off and the result stops at 0. Second row: fire is 11 + 5 *
    // 5 + 1 = 37, less 20 for the well, so 17, while flood is 11 + 6 = 17. Plains and mountains
    // add nothing: the two ships give 11 + 2 = 13, or 11 + 2 * 5 = 21 for floods.
    const Case cases[] = {
        {"nothing built", {}, TileType::Plain, 11, 11, 11},
        // The boosting farms count 5 for fire, 1 for the others; the well is one more building.
        {"five boosting farms and a well",
         {{0, TileType::Farm},
          {1, TileType::Farm},
          {2, TileType::Farm},
          {3, TileType::Farm},
          {4, TileType::Farm},
          {5, TileType::Well}},
         TileType::Plain,
         17,
         17,
         17},
        // 11 + 99 * 5 + 1 is capped at 100 before the well takes 20.
        {"a board of farms and one well", {{55, TileType::Well}}, TileType::Farm, 80, 100, 100},
        {"protection beyond the sum",
         {{0, TileType::Well}, {1, TileType::Well}, {2, TileType::Dam}, {3, TileType::Apothecary}},
         TileType::Plain,
         0,
         0,
         0},
        {"ships boost floods", {{10, TileType::Ship}, {11, TileType::Ship}}, TileType::Mountain, 13, 21, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisasterScene s(10);
        // The sums in the table rest on these lists. Farms boost fire alone, which is why the same
        // farms weigh 5 there and 1 for flood and plague.
        s.events->fireBoostingTiles = {TileType::Farm, TileType::House};
        s.events->floodBoostingTiles = {TileType::Ship};
        s.events->plagueBoostingTiles = {TileType::House};
        // Packing a cell as x * 10 + y is unambiguous only while y stays below 10, so the index
        // has to change if the board's side of 10 grows.
        s.board.FillMap([&](int32_t x, int32_t y) {
            auto it = c.cells.find(x * 10 + y);
            return it == c.cells.end() ? c.rest : it->second;
        });
        // Called directly, because the engine is disabled here and its half-second loop does not
        // run.
        s.events->UpdateRisks();
        EXPECT_EQ(s.events->fireRisk, c.fire);
        EXPECT_EQ(s.events->floodRisk, c.flood);
        EXPECT_EQ(s.events->plagueRisk, c.plague);
    }
}

TEST(EventManagerTest, RiskLoopRecomputesEveryHalfSecondOfEngineTime) {
    DisasterScene s(4);
    s.board.FillMap(TileType::Farm);  // 16 buildings: 27 each
    // This test hands the engine back to the frame loop, which starts and updates it from the next
    // step on.
    s.events->enabled = true;
    s.events->fireRisk = 90;  // the scene's value until the loop has run once
    s.board.engine.Step(0.1f);
    // With the first step this makes 0.45 s, just short of the half second, so the risk set by
    // hand must still stand. The next 0.1 s carries the total to 0.55 s and past the
    // recomputation.
    s.board.engine.Advance(0.35, 0.05f);
    EXPECT_EQ(s.events->fireRisk, 90);
    s.board.engine.Advance(0.1, 0.05f);
    EXPECT_EQ(s.events->fireRisk, 27);

    // Paused engine: no scaled time passes, the loop waits.
    s.board.mapManager->SwapTile(0, 0, s.board.content[TileType::Plain], false, false);
    s.board.engine.time.timeScale = 0;
    // Two seconds would be enough for several recomputations. The swapped tile makes a run of the
    // loop visible, since the risk would then no longer be 27.
    s.board.engine.Advance(2, 0.05f);
    EXPECT_EQ(s.events->fireRisk, 27);
    s.board.engine.time.timeScale = 1;
    s.board.engine.Advance(0.55, 0.05f);
    // One farm has become a plain, so 15 buildings are left: 11 + 15 = 26.
    EXPECT_EQ(s.events->fireRisk, 26);
}

// --- choosing the next kind ---

TEST(EventManagerTest, CandidateEntriesFollowTheRisks) {
    DisasterScene s(4);
    s.Counts(1, 1, 1);
    s.events->SetInitialCounts();
    // A kind gets risk / 10 + 1 entries in whole numbers: 0 gives 1, 35 gives 4 and 100 gives 11.
    // Even a kind at no risk can therefore be drawn while it is enabled.
    s.events->floodRisk = 0;
    s.events->fireRisk = 35;
    s.events->plagueRisk = 100;
    std::vector<Disaster> expected(1, Disaster::Flood);
    expected.insert(expected.end(), 4, Disaster::Fire);
    expected.insert(expected.end(), 11, Disaster::Plague);
    EXPECT_EQ(s.events->PossibleDisasters(), expected);

    // A kind switched off never qualifies; a risk down to -9 still gives one entry.
    s.Counts(0, 1, 1);
    // The engine works from its own copy of the counts, so it has to be refreshed after the level
    // changes. The flood risk is still 0, which would earn one entry, so its absence below comes
    // from the count alone.
    s.events->SetInitialCounts();
    s.events->fireRisk = -9;
    // Integer division rounds towards zero: -9 / 10 + 1 is 1, but -10 / 10 + 1 is 0, so plague
    // drops out although it is enabled.
    s.events->plagueRisk = -10;
    EXPECT_EQ(s.events->PossibleDisasters(), std::vector<Disaster>{Disaster::Fire});
}

TEST(EventManagerTest, WeightedDrawOfTheNextKind) {
    DisasterScene s(4, 20260101);
    s.Counts(1, 1, 1);
    s.events->SetDisasterTimes(100, 100);
    s.events->Start();
    s.events->floodRisk = 0;
    s.events->fireRisk = 35;
    s.events->plagueRisk = 100;
    std::map<Disaster, int> drawn;
    constexpr int kDraws = 16000;
    for (int i = 0; i < kDraws; ++i) {
        // Each pass sets up a fresh choice: the countdown is inside the ten-second warning and no
        // kind is selected. Updating by 0 then draws a kind without letting time run towards a
        // strike.
        s.events->time = 9.5f;
        s.events->selectedDisaster = Disaster::None;
        s.events->Update(0);
        ++drawn[s.events->selectedDisaster];
    }
    EXPECT_EQ(drawn.count(Disaster::None), 0u);
    // The shares follow the entries, 1, 4 and 11 out of 16. At 16000 draws the standard deviation
    // is below 0.004, so 0.01 leaves room for chance, and the fixed seed makes the outcome
    // repeatable.
    EXPECT_NEAR(drawn[Disaster::Flood] / double(kDraws), 1 / 16.0, 0.01);
    EXPECT_NEAR(drawn[Disaster::Fire] / double(kDraws), 4 / 16.0, 0.01);
    EXPECT_NEAR(drawn[Disaster::Plague] / double(kDraws), 11 / 16.0, 0.01);
    EXPECT_TRUE(engine::Log::Contains("PossibleDisasters count - 16"));
}

// --- countdown and firing ---

// Water in column 0, explored plains beside it: flood candidates without anything else.
void WaterEdge(DisasterScene& s) {
    // The number of water cells equals the board's side, which is what limits how many tiles a
    // flood can start from.
    s.board.FillMap([](int32_t x, int32_t) { return x == 0 ? TileType::Water : TileType::Plain; });
    for (int32_t x = 0; x < s.board.mapManager->width; ++x)
        for (int32_t y = 0; y < s.board.mapManager->height; ++y)
            s.board.Explore(x, y);
}

TEST(EventManagerTest, WarnsTenSecondsAheadThenStrikesAndStartsOver) {
    DisasterScene s(4);
    WaterEdge(s);
    s.Counts(1, 0, 0);
    // The second time, 15, is used for the first countdown only; after a strike the countdown
    // restarts from the first, 30.
    s.events->SetDisasterTimes(30, 15);
    s.events->Start();
    EXPECT_FLOAT_EQ(s.events->time, 15);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::None);
    s.events->floodRisk = 50;  // medium: the base count of 1

    // 15 - 4 leaves 11 s, still outside the warning. The next 1.5 s brings it to 9.5 and the kind
    // is chosen.
    s.events->Update(4);
    EXPECT_FLOAT_EQ(s.events->time, 11);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::None);
    s.events->Update(1.5f);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::Flood);
    EXPECT_TRUE(s.events->floodManipulator->isFlickering);
    EXPECT_FALSE(s.events->fireManipulator->isFlickering);
    // The flood is the only enabled kind, and its risk of 50 gives 50 / 10 + 1 = 6 entries.
    EXPECT_TRUE(engine::Log::Contains("PossibleDisasters count - 6"));

    // A dialogue stops the countdown.
    s.game->gameSpeed = 0;
    // At normal speed 20 s would take the countdown well below zero and strike.
    s.events->Update(20);
    EXPECT_FLOAT_EQ(s.events->time, 9.5f);
    s.game->gameSpeed = 1;

    // 9.5 - 9.6 is below zero, so the flood strikes. The countdown goes back to the full 30,
    // without carrying the overshoot of 0.1 s over.
    s.events->Update(9.6f);
    EXPECT_FLOAT_EQ(s.events->time, 30);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::None);
    EXPECT_EQ(s.events->eventStartTiles.size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("Flood"));
    EXPECT_EQ(s.OneShots(), std::vector<std::string>{"flood"});
    EXPECT_EQ(s.board.mapManager->GetNumberOfTiles(TileType::Flood), 1);
}

TEST(EventManagerTest, LevelSetUpSeedsTheCountdown) {
    DisasterScene s(4);
    s.level->disasterTime = 40;
    s.level->startDisasterTime = 25;
    s.Counts(1, 2, 3);
    // The game scene's start order: level set-up first, then the disaster engine.
    auto* levelManager = s.board.engine.CreateObject("LevelManager")->AddComponent<LevelManager>();
    // The test does not call SetDisasterTimes itself: the level manager is given the engine here,
    // and the level's 40 and 25 must have reached it by the time it starts.
    levelManager->disasterTimers = s.events;
    levelManager->statsManager = s.stats;
    levelManager->Start();
    s.events->Start();
    EXPECT_FLOAT_EQ(s.events->maxTime, 40);
    EXPECT_FLOAT_EQ(s.events->initialMaxTime, 25);
    EXPECT_FLOAT_EQ(s.events->time, 25);
    EXPECT_EQ(s.events->initialFloodCount, 1);
    EXPECT_EQ(s.events->initialFireCount, 2);
    EXPECT_EQ(s.events->initialPlagueCount, 3);
    for (DisasterManipulator* g :
         {s.events->floodManipulator, s.events->fireManipulator, s.events->plagueManipulator})
        EXPECT_TRUE(g->gameObject->activeSelf());
}

TEST(EventManagerTest, GaugesShowTheStoredRisksEveryFrame) {
    DisasterScene s(4);
    // A plague count of 0 hides that gauge at Start, while its stored risk is still set below.
    s.Counts(1, 1, 0);
    s.events->SetDisasterTimes(100, 100);
    s.events->Start();
    s.events->floodRisk = 12;
    s.events->fireRisk = 45;
    s.events->plagueRisk = 80;
    s.events->Update(0.1f);
    EXPECT_EQ(s.events->floodManipulator->percentage->text, "12%");
    EXPECT_EQ(s.events->fireManipulator->percentage->text, "45%");
    // Hidden gauges are drawn too, for when they come back.
    EXPECT_FALSE(s.events->plagueManipulator->gameObject->activeSelf());
    EXPECT_EQ(s.events->plagueManipulator->percentage->text, "80%");
}

TEST(EventManagerTest, NoKindEnabledMeansNoGaugeAndNoEvent) {
    DisasterScene s(4);
    WaterEdge(s);
    s.Counts(0, 0, 0);
    // The first countdown of 5 is already inside the warning, so the first update would choose a
    // kind if there were one.
    s.events->SetDisasterTimes(20, 5);
    s.events->Start();
    for (DisasterManipulator* g :
         {s.events->floodManipulator, s.events->fireManipulator, s.events->plagueManipulator})
        EXPECT_FALSE(g->gameObject->activeSelf());
    for (int i = 0; i < 100; ++i)
        s.events->Update(1);
    // 5 - 100 = -95: with no kind to strike, the countdown runs on below zero and is not
    // restarted.
    EXPECT_FLOAT_EQ(s.events->time, -95);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::None);
    EXPECT_FALSE(engine::Log::Contains("PossibleDisasters"));
    EXPECT_TRUE(s.OneShots().empty());
    EXPECT_EQ(s.board.mapManager->GetNumberOfTiles(TileType::Flood), 0);
}

TEST(EventManagerTest, OnlyFireEnabledStrikesOnlyFire) {
    DisasterScene s(4);
    WaterEdge(s);
    s.Counts(0, 1, 0);
    s.events->SetDisasterTimes(12, 12);
    s.events->Start();
    // Were these two enabled, they would outweigh fire in the draw, with 11 entries each against
    // 3.
    s.events->floodRisk = 100;
    s.events->plagueRisk = 100;
    s.events->fireRisk = 20;  // low: 1 - 1 = no tile struck, the event still happens
    for (int i = 0; i < 60; ++i)
        s.events->Update(1);
    // A strike each 13 s: the countdown passes below 0 on its 13th second.
    const size_t fires = engine::Log::Count("Fire");
    // The strikes fall on seconds 13, 26, 39 and 52; the fifth would come at 65, after the 60
    // updates.
    EXPECT_EQ(fires, 4u);
    EXPECT_EQ(engine::Log::Count("Flood"), 0u);
    EXPECT_EQ(engine::Log::Count("Plague"), 0u);
    EXPECT_TRUE(s.events->eventStartTiles.empty());
    EXPECT_EQ(s.OneShots(), std::vector<std::string>(fires, "fire"));
}

TEST(EventManagerTest, ShortIntervalChoosesTheNextKindTheFrameAfterAStrike) {
    DisasterScene s(4);
    s.Counts(0, 1, 0);
    s.events->SetDisasterTimes(5, 1);
    s.events->Start();
    s.events->Update(0.5f);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::Fire);
    // 0.5 - 0.6 is below zero. The strike clears the selection and the choice waits for the next
    // update, even though the new countdown of 5 is already inside the warning.
    s.events->Update(0.6f);  // strikes
    EXPECT_EQ(s.events->selectedDisaster, Disaster::None);
    EXPECT_FLOAT_EQ(s.events->time, 5);
    s.events->Update(0.01f);
    EXPECT_EQ(s.events->selectedDisaster, Disaster::Fire);
}

// --- start tiles ---

TEST(EventManagerTest, StartTilesByBaseCountAndRisk) {
    struct Case {
        const char* name;
        int32_t side;  // water column of `side` cells
        int32_t count, risk;
        size_t struck;
    };
    // The number struck is the base count plus the adjustment for the risk, held to the tiles
    // available: 2 - 1 = 1, 2 + 0 = 2, 2 + 3 = 5, and 5 cut to 3 on a board with three water
    // cells. The last row must not go to -1.
    const Case cases[] = {
        {"low risk takes one off", 8, 2, 32, 1},     {"medium risk keeps the count", 8, 2, 33, 2},
        {"high risk adds three", 8, 2, 67, 5},       {"limited by the candidates", 3, 2, 90, 3},
        {"a count of zero stays zero", 8, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisasterScene s(c.side);
        WaterEdge(s);
        s.Counts(c.count, 0, 0);
        s.events->floodRisk = c.risk;
        s.events->FillStartEventTiles(Disaster::Flood);
        EXPECT_EQ(s.events->eventStartTiles.size(), c.struck);
        for (engine::Object* o : s.events->eventStartTiles) {
            const SingleTile* t = MapManager::TileOf(o);
            EXPECT_EQ(t->tileType, TileType::Water);
            // A tile may be picked only once; a repeat would make the size look right while fewer
            // tiles were struck.
            EXPECT_EQ(std::count(s.events->eventStartTiles.begin(), s.events->eventStartTiles.end(), o), 1);
        }
    }
}

TEST(EventManagerTest, InitiatorsStrikeEveryStartTileAndSoundOnce) {
    struct Case {
        const char* name;
        Disaster kind;
        TileType fill;
        int32_t count, risk;
        size_t struck;
        const char* sound;
    };
    const Case cases[] = {
        // 1 + 3 at high risk; the selected centre is never a candidate.
        {"fire", Disaster::Fire, TileType::Plain, 1, 80, 4, "fire"},
        {"plague", Disaster::Plague, TileType::Farm, 2, 50, 2, "plague"},
        {"flood", Disaster::Flood, TileType::Water, 1, 10, 0, "flood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisasterScene s(3);
        s.board.FillMap(c.fill);
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 3; ++y)
                s.board.Explore(x, y);
        // Selecting the centre leaves eight of the nine cells as candidates, more than either
        // striking case needs.
        s.game->selectedTile = s.board.At(1, 1);
        s.Counts(c.kind == Disaster::Flood ? c.count : 0, c.kind == Disaster::Fire ? c.count : 0,
                 c.kind == Disaster::Plague ? c.count : 0);
        // All three risks get the same value, so the row holds whichever kind is under test.
        s.events->fireRisk = s.events->floodRisk = s.events->plagueRisk = c.risk;
        s.events->FillStartEventTiles(c.kind);
        ASSERT_EQ(s.events->eventStartTiles.size(), c.struck);
        if (c.kind == Disaster::Fire) s.events->InitiateFire();
        if (c.kind == Disaster::Plague) s.events->InitiatePlague();
        if (c.kind == Disaster::Flood) s.events->InitiateFlood();
        // For the flood row the set is empty, since 1 - 1 = 0, and the body does not run. That is
        // why the check inside distinguishes only fire from plague.
        for (engine::Object* o : s.events->eventStartTiles) {
            const SingleTile* t = MapManager::TileOf(o);
            EXPECT_NE(t, s.game->selectedTile);
            EXPECT_TRUE(c.kind == Disaster::Fire ? t->isOnFire : t->isPlagued);
        }
        EXPECT_EQ(s.board.mapManager->disasterCount, static_cast<int32_t>(c.struck));
        // One sound for the whole event: the fire row strikes four tiles and plays it once, and
        // the flood row strikes none and still plays it.
        EXPECT_EQ(s.OneShots(), std::vector<std::string>{c.sound});
    }
}

TEST(EventManagerTest, NoneStrikesNothingAndANewEventStartsANewSet) {
    DisasterScene s(4);
    WaterEdge(s);
    s.Counts(1, 0, 0);
    s.events->floodRisk = 50;
    s.events->FillStartEventTiles(Disaster::Flood);
    ASSERT_EQ(s.events->eventStartTiles.size(), 1u);
    // The set from the flood above must be emptied even when the new kind adds nothing, or the old
    // tiles would be struck again.
    s.events->FillStartEventTiles(Disaster::None);
    EXPECT_TRUE(s.events->eventStartTiles.empty());
}

TEST(EventManagerTest, EventsAreReproducibleWithTheSeed) {
    // Each run builds its own scene and returns cells instead of objects, because the objects of
    // two scenes are different even where their places match.
    auto run = [](uint64_t seed) {
        DisasterScene s(8, seed);
        WaterEdge(s);
        s.Counts(2, 0, 0);
        // 2 + 3 = 5 tiles out of eight water cells, so which ones are taken depends on the draw
        // and the comparison has something to catch.
        s.events->floodRisk = 80;
        s.events->FillStartEventTiles(Disaster::Flood);
        return test::CellsOf(s.events->eventStartTiles);
    };
    EXPECT_EQ(run(7), run(7));
}

}  // namespace
}  // namespace kemet
