// Fire, flood and plague on tiles: where they may break out, how fire spreads (trees first) and burns
// down, the pause rules, putting fires out and curing at their price, laying floods, and the plague's
// drain and spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/kinds/HouseTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Log.h"
#include "support/TileLifeFixture.h"

using namespace kemet;
using engine::Log;
using kemet::test::TileLife;

namespace {

// Starts fires, floods and plagues on small boards, lets simulated time run and checks the tiles,
// the stores, the log and the count of disasters. A test lays its board through TileLife or Ring,
// adjusts tiles or flags, starts a disaster and then calls Run with spans that end just before or
// just after something is due. The spans add up, so changing one moves every later check in that
// test. This helper counts log lines equal to the whole text, which reveals spread attempts even
// when nothing catches.
size_t ExactLines(const std::string& text) {
    const std::vector<std::string> lines = Log::Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// A 3 x 3 explored board; the neighbours of the centre are chosen per test.
struct Ring : TileLife {
    // kinds[x][y]
    explicit Ring(const std::vector<std::vector<TileType>>& kinds, uint64_t seed = 1234) : TileLife(3, seed) {
        // Set before Fill, so that the houses Fill lays come from the changed template.
        Template(TileType::House).component = TileTemplate::Of<HouseTile>();
        Fill([&](int32_t x, int32_t y) { return kinds[static_cast<size_t>(x)][static_cast<size_t>(y)]; });
        // Fire and flood pass over unexplored tiles, so the whole board is opened first.
        ExploreAll();
        // Runs a frame without moving the clock, so the times in a test count from the disaster it
        // starts.
        Step(0);
    }
    // Looks the cell up on each call, so after a Put or a burn-out it gives the tile that stands
    // there now.
    SingleTile* centre() const { return At(1, 1); }
};

// Gives three columns of three. A plain 3 does not convert to a vector implicitly, so the braces
// pick the constructor taking a count and a value. Tests overwrite single cells as kinds[x][y]
// before handing the grid to Ring.
std::vector<std::vector<TileType>> AllOf(TileType kind) {
    return {3, std::vector<TileType>(3, kind)};
}

// --- the tests of where a disaster may go ---

struct TestCase {
    const char* name;
    TileType kind;
    std::function<void(TileLife&, SingleTile*)> change;  // may be empty
    // The expected answers of IsBurnable, IsFloodable and PlaguePossible, in that order.
    bool burnable, floodable, plague;
};

std::vector<TestCase> TestCases() {
    using T = TileType;
    // Sets the bare flag instead of calling CreateFire, so no routine starts and nothing is added
    // to the disaster count.
    auto burning = [](TileLife&, SingleTile* t) { t->isOnFire = true; };
    auto plagued = [](TileLife&, SingleTile* t) { t->isPlagued = true; };
    auto selected = [](TileLife& l, SingleTile* t) { l.game->selectedTile = t; };
    auto hidden = [](TileLife&, SingleTile* t) { t->isExplored = false; };
    // Marks the cover in the map at the tile's own cell, with no well on the board; it rules out
    // fire but neither flood nor plague.
    auto wellCover = [](TileLife& l, SingleTile* t) {
        l.board.mapManager->protectionMap(t->corX, t->corY) = 1;
    };
    // The counterpart for plague: this cover leaves the house open to fire and flood.
    auto apothecaryCover = [](TileLife& l, SingleTile* t) {
        l.board.mapManager->apothecaryEffectMap(t->corX, t->corY) = 2;
    };
    // Being selected rules out all three disasters, while being unexplored rules out fire and
    // flood but leaves plague possible.
    return {
        {"explored plain", T::Plain, {}, true, true, false},
        {"house", T::House, {}, true, true, true},
        {"burning house", T::House, burning, false, false, false},
        {"plagued house", T::House, plagued, false, false, false},
        {"selected house", T::House, selected, false, false, false},
        {"unexplored house", T::House, hidden, false, false, true},
        {"house under a well", T::House, wellCover, false, true, true},
        {"house under an apothecary", T::House, apothecaryCover, true, true, false},
        {"mountain", T::Mountain, {}, false, false, false},
        {"water", T::Water, {}, false, false, false},
        {"sacred ground", T::Sacred, {}, false, true, false},
        {"flood", T::Flood, {}, false, false, false},
        {"camp", T::Camp, {}, false, true, false},
        {"gold mine", T::GoldMine, {}, true, false, true},
        {"stone mine", T::StoneMine, {}, true, false, true},
        {"dam", T::Dam, {}, true, false, true},
        {"gold mountain", T::GoldMountain, {}, true, false, false},
        {"well", T::Well, {}, false, true, true},
        {"apothecary", T::Apothecary, {}, false, true, false},
        {"forest", T::Forest, {}, true, true, false},
    };
}

TEST(DisastersTest, WhereFireFloodAndPlagueMayGo) {
    for (const TestCase& c : TestCases()) {
        SCOPED_TRACE(c.name);
        TileLife life(3);
        life.Fill(TileType::Plain);
        life.ExploreAll();
        SingleTile* t = life.Put(1, 1, c.kind);
        t->ExploreTile();
        // Applied after ExploreTile, since the row for the unexplored house has to take the
        // explored flag away again.
        if (c.change) c.change(life, t);
        EXPECT_EQ(t->IsBurnable(), c.burnable);
        // The test for where a fire may break out has to agree with the one for where it may
        // spread, in every row.
        EXPECT_EQ(t->IsInitialFire(), c.burnable);
        EXPECT_EQ(t->IsFloodable(), c.floodable);
        EXPECT_EQ(t->PlaguePossible(), c.plague);
    }
}

TEST(DisastersTest, KindGroupsAndFloodSources) {
    TileLife life(2);
    life.Fill([](int32_t x, int32_t y) {
        // The first index is x, so the lower row is column 1: water at (1, 0) and plain at (1, 1).
        const TileType kinds[2][2] = {{TileType::Orchad, TileType::Meadow},
                                      {TileType::Water, TileType::Plain}};
        return kinds[x][y];
    });
    EXPECT_TRUE(life.At(0, 0)->IsTree());
    EXPECT_FALSE(life.At(0, 1)->IsTree());
    EXPECT_TRUE(life.At(0, 0)->IsDestroyableByFire());
    EXPECT_FALSE(life.At(0, 1)->IsDestroyableByFire());
    EXPECT_FALSE(life.At(1, 1)->IsDestroyableByFire());
    SingleTile* water = life.At(1, 0);
    EXPECT_FALSE(water->IsInitialFlood());  // not explored yet
    water->ExploreTile();
    EXPECT_TRUE(water->IsInitialFlood());
    // The dam flag alone stops explored water from being a source, although its tile type is
    // unchanged.
    water->isDam = true;
    EXPECT_FALSE(water->IsInitialFlood());
}

TEST(DisastersTest, TheDisasterEngineNeverStrikesTheSelectedTile) {
    Ring life(AllOf(TileType::House));
    life.game->selectedTile = life.centre();
    for (Disaster d : {Disaster::Fire, Disaster::Plague}) {
        const std::vector<engine::Object*> candidates =
            life.board.mapManager->GetAvailableInitialDisasterTiles(d);
        // Nine houses less the selected one.
        EXPECT_EQ(candidates.size(), 8u);
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), life.centre()->gameObject), 0);
    }
}

// --- fire ---

TEST(DisastersTest, AFireIsCountedShowsItsEffectAndRunsItsRoutines) {
    // Declared before the board, and so destroyed after it, because the house keeps a pointer to
    // this template.
    engine::Template flames{"Flames", {}};
    Ring life(AllOf(TileType::Mountain));
    SingleTile* house = life.Put(1, 1, TileType::House);
    house->fireAnimation = &flames;
    house->CreateFire();
    EXPECT_TRUE(house->isOnFire);
    ASSERT_NE(house->attachedFire, nullptr);
    EXPECT_EQ(house->attachedFire->parent(), house->gameObject);
    EXPECT_EQ(life.Disasters(), 1);
    EXPECT_TRUE(Log::Contains("New fire created, disaster count = 1"));
    // Ends just past the first spread attempt, due at 4. The attempt is logged even though the
    // mountains around leave it no target.
    life.Run(4.05);
    EXPECT_EQ(ExactLines("Spread Fire"), 1u);  // nothing around it can burn
    EXPECT_TRUE(house->isOnFire);
}

TEST(DisastersTest, FireAlwaysSpreadsToTheTreeFirst) {
    // If the fire chose evenly among its four neighbours, hitting the forest under all twelve
    // seeds would have a chance of about 1 in 16.8 million.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<std::vector<TileType>> kinds = AllOf(TileType::House);
        kinds[2][1] = TileType::Forest;
        Ring life(kinds, seed);
        life.level->destructionByFireTimeMax = 100;
        life.centre()->CreateFire();
        life.Run(4.05);
        EXPECT_TRUE(life.At(2, 1)->isOnFire);
        for (GridCell c : {GridCell{0, 1}, GridCell{1, 0}, GridCell{1, 2}})
            EXPECT_FALSE(life.At(c.x, c.y)->isOnFire) << c.x << ", " << c.y;
        // The centre and the forest; the total also rules out a fire in one of the corners, which
        // the loop above does not visit.
        EXPECT_EQ(life.Disasters(), 2);
    }
}

TEST(DisastersTest, FireSpreadsToOneNeighbourAPeriodAndRetestsEachTime) {
    Ring life(AllOf(TileType::House));
    // Puts the burn-out far beyond the 8.05 s this test runs, so no fire leaves the count.
    life.level->destructionByFireTimeMax = 100;
    life.centre()->CreateFire();
    life.Run(4.05);
    EXPECT_EQ(life.Disasters(), 2);
    life.Run(4);
    // The centre and the first neighbour each reached out once more.
    EXPECT_LE(life.Disasters(), 4);
    // At least one more fire must appear, because the centre still has three neighbours that can
    // burn; at most two can, one from each of the two fires.
    EXPECT_GE(life.Disasters(), 3);
}

struct BlockedCase {
    const char* name;
    std::function<void(TileLife&)> block;  // makes every neighbour of the centre unburnable
};

TEST(DisastersTest, FireDoesNotSpreadIntoProtectedSelectedOrExcludedCells) {
    const BlockedCase cases[] = {
        {"protected, selected, plagued, unexplored",
         [](TileLife& l) {
             // Each of the four neighbours is closed for a different reason: well cover,
             // selection, plague and being unexplored.
             l.board.mapManager->protectionMap(2, 1) = 1;
             l.game->selectedTile = l.At(0, 1);
             l.At(1, 2)->isPlagued = true;
             l.At(1, 0)->isExplored = false;
         }},
        {"excluded kinds and a burning tile",
         [](TileLife& l) {
             // The new tiles are explored at once, so that it is their kind, and not their being
             // unexplored, that keeps the fire out.
             l.Put(2, 1, TileType::Mountain)->ExploreTile();
             l.Put(0, 1, TileType::Water)->ExploreTile();
             l.Put(1, 2, TileType::Camp)->ExploreTile();
             // Only the flag is set: this tile runs no spread routine of its own and is missing
             // from the disaster count, which the checks on both below depend on.
             l.At(1, 0)->isOnFire = true;
         }},
        {"a well, an apothecary and sacred ground",
         [](TileLife& l) {
             l.Put(2, 1, TileType::Well)->ExploreTile();
             l.Put(0, 1, TileType::Sacred)->ExploreTile();
             l.Put(1, 2, TileType::Apothecary)->ExploreTile();
             l.Put(1, 0, TileType::Water)->ExploreTile();
         }},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ring life(AllOf(TileType::House));
        c.block(life);
        // Taken before the centre is lit, because in one case a neighbour is burning from the
        // start and must simply stay so.
        const std::vector<std::vector<bool>> before = [&] {
            std::vector<std::vector<bool>> b(3, std::vector<bool>(3));
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t y = 0; y < 3; ++y)
                    b[x][y] = life.At(x, y)->isOnFire;
            return b;
        }();
        life.centre()->CreateFire();
        life.Run(9.9);  // two attempts, before the burn-out at 10
        // The attempts at 4 and 8; a blocked attempt still writes its line.
        EXPECT_EQ(ExactLines("Spread Fire"), 2u);
        EXPECT_TRUE(life.centre()->isOnFire);
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 3; ++y)
                if (x != 1 || y != 1) {
                    EXPECT_EQ(life.At(x, y)->isOnFire, before[x][y]) << x << ", " << y;
                }
        EXPECT_EQ(life.Disasters(), 1);
    }
}

TEST(DisastersTest, ABurntBuildingReturnsToItsUnderlyingTile) {
    Ring life(AllOf(TileType::Mountain));
    // The plain goes down first and the house on top of it, which makes this very object the tile
    // the house should give way to.
    engine::Object* ground = life.Put(1, 1, TileType::Plain)->gameObject;
    life.At(1, 1)->ExploreTile();
    SingleTile* house = life.Put(1, 1, TileType::House);
    life.Step(0);
    house->TileSelect();
    // CreateFire lights the house although it is selected and so fails IsBurnable; the caller is
    // the one to ask that question first.
    house->CreateFire();
    life.Run(9.9);
    EXPECT_EQ(life.At(1, 1), house);
    // 9.9 + 0.2 = 10.1 s, just past the burn-out at 10.
    life.Run(0.2);
    EXPECT_EQ(life.At(1, 1)->gameObject, ground);  // the burnt house is gone
    EXPECT_EQ(life.Disasters(), 0);
    EXPECT_TRUE(Log::Contains("Fire extinguished by itself, disaster count = 0"));
    EXPECT_EQ(life.game->selectedTile, life.At(1, 1));  // the selection moves to what is there now
}

TEST(DisastersTest, AGeneratedTreeBurnsToAMeadowAndBareGroundJustStopsBurning) {
    // As generation leaves them: nothing underneath.
    TileLife life(3);
    life.Fill([](int32_t x, int32_t y) {
        if (x == 1 && y == 1) return TileType::Forest;
        if (x == 0 && y == 0) return TileType::Plain;
        // Mountains fill the other cells, and the two burning tiles touch only at a corner, so
        // neither fire has anywhere to spread.
        return TileType::Mountain;
    });
    life.ExploreAll();
    life.Step(0);
    life.At(1, 1)->CreateFire();
    SingleTile* plain = life.At(0, 0);
    plain->CreateFire();
    life.Run(10.1);
    // The forest is replaced by a new tile, which has to be explored already, while the plain
    // below remains the same object with its fire out.
    EXPECT_EQ(life.At(1, 1)->tileType, TileType::Meadow);
    EXPECT_TRUE(life.At(1, 1)->isExplored);
    EXPECT_EQ(life.At(0, 0), plain);
    EXPECT_FALSE(plain->isOnFire);
    EXPECT_EQ(life.Disasters(), 0);
}

TEST(DisastersTest, NoSpreadAndNoBurnOutWhileTheGameIsPaused) {
    Ring life(AllOf(TileType::House));
    life.level->destructionByFireTimeMax = 30;
    life.centre()->CreateFire();
    life.Run(3.5);
    life.game->gameSpeed = 0;
    life.Run(1);  // the attempt at 4 falls in the pause: skipped
    life.game->gameSpeed = 1;
    // The clock reaches 3.5 + 1 + 3.4 = 7.9 s. An attempt made up for straight after the pause
    // would already be in the log.
    life.Run(3.4);
    EXPECT_EQ(ExactLines("Spread Fire"), 0u);
    EXPECT_EQ(life.Disasters(), 1);
    life.Run(0.2);  // the next one comes a period later, at 8
    EXPECT_EQ(ExactLines("Spread Fire"), 1u);
    EXPECT_EQ(life.Disasters(), 2);
}

TEST(DisastersTest, ABurnOutThatFallsInAPauseComesAFullPeriodLater) {
    Ring life(AllOf(TileType::Mountain));
    SingleTile* house = life.Put(1, 1, TileType::House);
    house->CreateFire();
    life.Run(9.5);
    life.game->gameSpeed = 0;
    life.Run(1);  // due at 10, in the pause: put off to 20
    life.game->gameSpeed = 1;
    // 9.5 + 1 + 9.3 = 19.8 s, still short of 20; the 0.3 s that follow take it to 20.1.
    life.Run(9.3);
    EXPECT_TRUE(house->isOnFire);
    EXPECT_EQ(life.At(1, 1), house);
    life.Run(0.3);
    EXPECT_NE(life.At(1, 1), house);
    EXPECT_EQ(life.Disasters(), 0);
}

// What is in store and whether that covers the price. Both price tests use the exact price and one
// less.
struct PriceCase {
    int32_t have;
    bool paid;
};

TEST(DisastersTest, PuttingOutAFireCostsFivePopulation) {
    for (const PriceCase& c : {PriceCase{5, true}, PriceCase{4, false}}) {
        SCOPED_TRACE(c.have);
        engine::Template flames{"Flames", {}};
        Ring life(AllOf(TileType::Mountain));
        SingleTile* house = life.Put(1, 1, TileType::House);
        house->fireAnimation = &flames;
        house->CreateFire();
        // Kept from before the call, so that the effect can still be examined once the house has
        // been put out.
        engine::Object* effect = house->attachedFire;
        life.stats->population = c.have;
        house->ExtinguishTile(true);
        EXPECT_EQ(house->isOnFire, !c.paid);
        // 5 - 5 = 0 when paid; a refused order leaves the 4 untouched.
        EXPECT_EQ(life.stats->population, c.paid ? 0 : 4);
        EXPECT_EQ(life.Disasters(), c.paid ? 0 : 1);
        EXPECT_EQ(life.StoredInt("extinguishQ_goal"), c.paid ? 1 : 0);
        EXPECT_EQ(life.game->selectedTile, c.paid ? house : nullptr);
        EXPECT_EQ(Log::Contains("Fire extinguished, disaster count = 0"), c.paid);
        if (c.paid) {
            // No frame has run since the call, so the effect is marked for destruction but can
            // still be read.
            EXPECT_TRUE(effect->destroyPending());
            EXPECT_TRUE(life.refusals.shaken.empty());
            // Its routines end by themselves: it neither spreads nor burns down.
            life.Run(25);
            EXPECT_EQ(life.At(1, 1), house);
            EXPECT_EQ(ExactLines("Spread Fire"), 0u);
            EXPECT_EQ(life.Disasters(), 0);
        } else {
            EXPECT_EQ(life.refusals.shaken, std::vector<engine::Object*>{life.game->fireButton});
        }
    }
}

TEST(DisastersTest, AnEffectThatRemovedItselfIsLeftAlone) {
    engine::Template flames{"Flames", {}};
    Ring life(AllOf(TileType::Mountain));
    SingleTile* house = life.Put(1, 1, TileType::House);
    house->fireAnimation = &flames;
    house->CreateFire();
    life.board.engine.Destroy(house->attachedFire);  // a burst that has played out
    // Lets the engine carry out the destruction, so the house is put out when its effect no longer
    // exists.
    life.Step(0);
    life.stats->population = 5;
    house->ExtinguishTile(false);
    EXPECT_FALSE(house->isOnFire);
    EXPECT_EQ(house->attachedFire, nullptr);
}

// --- flood ---

TEST(DisastersTest, AFloodFindsNoPlaceAmongExcludedNeighbours) {
    std::vector<std::vector<TileType>> kinds = AllOf(TileType::Plain);
    kinds[1][1] = TileType::Water;
    kinds[2][1] = TileType::Mountain;
    kinds[0][1] = TileType::Water;
    Ring life(kinds);
    // The two neighbours that could take water are closed one by one, this one by fire and the
    // house at (1, 0) by plague.
    life.At(1, 2)->CreateFire();
    life.Put(1, 0, TileType::House)->ExploreTile();
    life.At(1, 0)->isPlagued = true;
    life.centre()->CreateFlood(1, 0);
    EXPECT_EQ(life.board.mapManager->GetNumberOfTiles(TileType::Flood), 0);

    // With one floodable neighbour the flood goes there, the flooded tile underneath.
    life.At(1, 2)->isOnFire = false;
    // Remembered before the flood, since afterwards At(1, 2) gives the flood tile instead.
    engine::Object* plain = life.At(1, 2)->gameObject;
    life.centre()->CreateFlood(1, 0);
    EXPECT_EQ(life.At(1, 2)->tileType, TileType::Flood);
    EXPECT_EQ(life.At(1, 2)->originalTile, plain);
}

// --- plague ---

TEST(DisastersTest, ThePlagueTakesOnePopulationEveryThreeSecondsAndHalvesProduction) {
    // The mountains cannot fall sick, so the whole drain comes from this one house.
    Ring life(AllOf(TileType::Mountain));
    SingleTile* house = life.Put(1, 1, TileType::House);
    life.stats->population = 10;
    house->CreatePlague();
    EXPECT_TRUE(house->isPlagued);
    EXPECT_EQ(life.Disasters(), 1);
    EXPECT_TRUE(Log::Contains("New plague created, disaster count = 1"));
    EXPECT_EQ(life.stats->population, 9);  // the first step is at once
    EXPECT_FLOAT_EQ(house->productionMultiplier, 0.5f);
    life.Run(3.05);
    EXPECT_EQ(life.stats->population, 8);
    life.game->gameSpeed = 0;
    life.Run(3);
    EXPECT_EQ(life.stats->population, 8);  // paused: nothing taken, the rhythm goes on
    life.game->gameSpeed = 1;
    // The clock goes from 6.05 to 9.05 s. The step due at 6 fell in the pause and is lost, not
    // made up for, so the one at 9 takes a single inhabitant: 8 - 1 = 7.
    life.Run(3);
    EXPECT_EQ(life.stats->population, 7);
    life.stats->population = 0;
    // Another step falls due at 12, and with nobody left the population must stay at 0 and not
    // turn negative.
    life.Run(3);
    EXPECT_EQ(life.stats->population, 0);
}

TEST(DisastersTest, ThePlagueSpreadsToOneNeighbourButNeverTheSelectedTile) {
    // Plains cannot fall sick, which leaves the two houses put beside the centre as the possible
    // targets.
    Ring life(AllOf(TileType::Plain));
    SingleTile* sick = life.Put(1, 1, TileType::House);
    SingleTile* neighbour = life.Put(2, 1, TileType::House);
    SingleTile* chosen = life.Put(0, 1, TileType::House);
    life.Step(0);
    life.game->selectedTile = chosen;
    sick->CreatePlague();
    // Just past the first attempt, due at 5. One of the two houses is selected, so the other has
    // to be the one that falls sick.
    life.Run(5.05);
    EXPECT_EQ(ExactLines("Spread Plague"), 1u);
    EXPECT_TRUE(neighbour->isPlagued);
    EXPECT_FALSE(chosen->isPlagued);
    EXPECT_EQ(life.Disasters(), 2);
    life.game->gameSpeed = 0;
    // The attempt due at 10 falls in the pause and does not even write its line.
    life.Run(5);
    EXPECT_EQ(ExactLines("Spread Plague"), 1u);
}

TEST(DisastersTest, CuringCostsFortyFood) {
    for (const PriceCase& c : {PriceCase{40, true}, PriceCase{39, false}}) {
        SCOPED_TRACE(c.have);
        Ring life(AllOf(TileType::Mountain));
        SingleTile* house = life.Put(1, 1, TileType::House);
        life.stats->population = 10;
        // The first step of the drain comes with this call, so the population is 9 before the cure
        // is tried.
        house->CreatePlague();
        life.stats->food = c.have;
        house->CureTile(true);
        EXPECT_EQ(house->isPlagued, !c.paid);
        EXPECT_EQ(life.stats->food, c.paid ? 0 : 39);
        EXPECT_FLOAT_EQ(house->productionMultiplier, c.paid ? 1.0f : 0.5f);
        EXPECT_EQ(life.Disasters(), c.paid ? 0 : 1);
        EXPECT_EQ(life.StoredInt("cureQ_goal"), c.paid ? 1 : 0);
        EXPECT_EQ(Log::Contains("Plague cured, disaster count = 0"), c.paid);
        EXPECT_EQ(life.game->selectedTile, c.paid ? house : nullptr);
        life.Run(6.5);
        // In 6.5 s an uncured house drains at 3 and at 6, so 9 - 2 = 7; after a cure it stays at
        // 9.
        EXPECT_EQ(life.stats->population, c.paid ? 9 : 7);  // a cured tile drains no more
        if (!c.paid) {
            EXPECT_EQ(life.refusals.shaken, std::vector<engine::Object*>{life.game->cureButton});
        }
    }
}

TEST(DisastersTest, TurningToTheOriginalTileExploresIt) {
    Ring life(AllOf(TileType::Mountain));
    SingleTile* ground = life.Put(1, 1, TileType::Plain);
    // Hidden again before the house covers it, so the explored flag at the end can only come from
    // turning back.
    ground->isExplored = false;
    life.Put(1, 1, TileType::House)->TurnToOriginalTile();
    EXPECT_EQ(life.At(1, 1), ground);
    EXPECT_TRUE(ground->isExplored);
}

}  // namespace
