// The kinds with a life of their own: start steps, fruit that regrows, meadows that grow, floods that
// last, spread once and drain, wells and apothecaries guarding the cells around them, the villa count
// and the quest counters buildings raise when they appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FarmTile.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/ForesterTile.h"
#include "board/kinds/GoldMineTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MeadowTile.h"
#include "board/kinds/ShipTile.h"
#include "board/kinds/StoneMineTile.h"
#include "board/kinds/TempleTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Log.h"
#include "support/TileLifeFixture.h"

using namespace kemet;
using engine::Log;
using kemet::test::TileLife;

namespace {

// Log lines equal to the text (Log::Count also finds longer lines that contain it).
size_t ExactLines(const std::string& text) {
    // Comparing whole lines keeps "count = 1" from also matching a longer line such as "count =
    // 12".
    const std::vector<std::string> lines = Log::Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// --- start steps ---

struct StartCase {
    // Used only to label a failure, since one test body runs all the cases.
    const char* name;
    TileType kind;
    TileTemplate::ComponentFactory component;
};

// Each kind gets a template cycle of 7 and a loaded timer of 2. The two numbers differ, so reading
// 7 afterwards can only mean that the start step replaced the loaded value with the template's.
TEST(KindRulesTest, StartStepsBeginAFullCycleOverALoadedTimer) {
    const StartCase cases[] = {
        {"apple tree", TileType::Orchad, TileTemplate::Of<AppleTreeTile>()},
        {"campfire", TileType::Camp, TileTemplate::Of<CampfireTile>()},
        {"farm", TileType::Farm, TileTemplate::Of<FarmTile>()},
        {"forester", TileType::Forester, TileTemplate::Of<ForesterTile>()},
        {"gold mine", TileType::GoldMine, TileTemplate::Of<GoldMineTile>()},
        {"house", TileType::House, TileTemplate::Of<HouseTile>()},
        {"meadow", TileType::Meadow, TileTemplate::Of<MeadowTile>()},
        {"ship", TileType::Ship, TileTemplate::Of<ShipTile>()},
        {"stone mine", TileType::StoneMine, TileTemplate::Of<StoneMineTile>()},
        {"temple", TileType::Temple, TileTemplate::Of<TempleTile>()},
        {"well", TileType::Well, TileTemplate::Of<WellTile>()},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TileLife life(2);
        // The template has to be complete before Fill, which creates the tiles from it.
        life.Template(c.kind).component = c.component;
        life.Template(c.kind).tile.actionTimerMax = 7;
        life.Fill(c.kind);
        life.At(0, 0)->actionTimer = 2;  // what a loader writes right after creating the tile
        // A step of 0 seconds runs the start steps without taking any time off the timer, so the
        // check can ask for exactly 7.
        life.Step(0);
        EXPECT_FLOAT_EQ(life.At(0, 0)->actionTimer, 7);
    }
}

TEST(KindRulesTest, TaxOfficesRaiseTheTaxQuestWhenTheyAppear) {
    TileLife life(2);
    // Both kinds run the same component here, so any difference between them comes from the tile
    // type alone.
    life.Template(TileType::TaxOffice).component = TileTemplate::Of<GoldMineTile>();
    life.Template(TileType::GoldMine).component = TileTemplate::Of<GoldMineTile>();
    life.Fill([](int32_t x, int32_t) { return x == 0 ? TileType::TaxOffice : TileType::GoldMine; });
    life.settings.SetInt("taxQ_goal", 3);
    life.Step(0);
    // On the 2 x 2 board the column x = 0 holds two tax offices: 3 + 2 = 5. The two gold mines add
    // nothing, though they share the component.
    EXPECT_EQ(life.StoredInt("taxQ_goal"), 5);
    EXPECT_EQ(ExactLines("Plus tax quest"), 2u);
}

TEST(KindRulesTest, HousesKeepTheVillaCountAndVillasPlusRaiseTheirQuest) {
    TileLife life(3);
    // One component serves all three kinds and has to tell them apart by tile type.
    for (TileType kind : {TileType::House, TileType::VillaPlus, TileType::Villa})
        life.Template(kind).component = TileTemplate::Of<HouseTile>();
    // Two villas plus among houses and villas, as a loaded game would have them.
    life.Fill([](int32_t x, int32_t y) {
        if (x == 0 && y < 2) return TileType::VillaPlus;
        return x == 1 ? TileType::Villa : TileType::House;
    });
    life.Step(0);
    // The board holds two villas plus, three villas and four houses, so a count of 2 shows that
    // plain villas are left out.
    EXPECT_EQ(life.stats->villas, 2);
    EXPECT_EQ(life.StoredInt("villaQ_goal"), 2);
    EXPECT_EQ(ExactLines("Plus villa quest"), 2u);

    // A new villa plus recounts when it starts; the count changes nowhere else.
    life.Put(2, 2, TileType::VillaPlus);
    // Clearing the count by hand separates a recount from an increment: adding one would give 1,
    // while counting the board gives 3.
    life.stats->villas = 0;
    life.Step(0);
    EXPECT_EQ(life.stats->villas, 3);
    // Only the new tile raises the goal, from 2 to 3. The two older villas plus have already
    // started and do not raise it again.
    EXPECT_EQ(life.StoredInt("villaQ_goal"), 3);
}

// --- apple tree ---

struct Orchard : TileLife {
    // Points at the tile in cell (0, 0), which the board holds. It stays usable because an apple
    // tree regrows in place and is not replaced by another tile.
    AppleTreeTile* tree = nullptr;
    Orchard() : TileLife(2) {
        Template(TileType::Orchad).tile.actionTimerMax = 6;
        Template(TileType::Orchad).component = TileTemplate::Of<AppleTreeTile>([](AppleTreeTile& t) {
            t.appleTreeFullSprite = "full";
            t.appleTreeEmptySprite = "empty";
        });
        Fill(TileType::Orchad);
        ExploreAll();
        tree = As<AppleTreeTile>(0, 0);
        // The start step has to come first: it loads the full timer of 6, and the picked state is
        // then set by hand on a tree that has already begun its cycle.
        Step(0);
        // Just picked.
        tree->isHarvestable = false;
        tree->shownSprite = "empty";
    }
};

TEST(KindRulesTest, AnAppleTreeRegrowsAfterOneCycleOfGameTime) {
    Orchard life;
    // 5.9 s is just short of the 6 s cycle. The next 0.3 s brings the total to 6.2, so the fruit
    // is back and the new cycle has about 5.8 s left, which is why the last check uses 5.5.
    life.Run(5.9);
    EXPECT_FALSE(life.tree->isHarvestable);
    life.Run(0.3);
    EXPECT_TRUE(life.tree->isHarvestable);
    EXPECT_EQ(life.tree->CurrentSprite(), "full");
    EXPECT_GT(life.tree->actionTimer, 5.5f);
}

TEST(KindRulesTest, AnAppleTreeWaitsWhilePausedOrBurning) {
    Orchard life;
    // Each run of 10 s is longer than the whole cycle, so a timer still at 6 proves that nothing
    // was counted, first with the game paused and then with the tree on fire.
    life.game->gameSpeed = 0;
    life.Run(10);
    EXPECT_FLOAT_EQ(life.tree->actionTimer, 6);
    life.game->gameSpeed = 1;
    // Game speed is back to 1 by now, so the fire alone holds the timer.
    life.tree->isOnFire = true;
    life.Run(10);
    EXPECT_FLOAT_EQ(life.tree->actionTimer, 6);
    EXPECT_FALSE(life.tree->isHarvestable);
}

TEST(KindRulesTest, ASelectedTreeIsSelectedAgainWhenItsFruitIsBack) {
    Orchard life;
    life.tree->TileSelect();
    // Read after the first selection, so the difference below counts only what the regrowth
    // causes.
    const int before = life.display.actions;
    // 6.35 s covers the end of one 6 s cycle but not of a second, so exactly one new selection is
    // expected.
    life.Run(6.35);
    EXPECT_EQ(life.display.actions, before + 1);
    EXPECT_EQ(life.game->selectedTile, life.tree);
}

// --- meadow ---

struct Meadows : TileLife {
    explicit Meadows(int32_t side, uint64_t seed = 1234) : TileLife(side, seed) {
        Template(TileType::Meadow).tile.actionTimerMax = 5;
        // This name differs from both pictures of the component, so a test can tell whether the
        // start step has chosen one.
        Template(TileType::Meadow).tile.tileSprite = "meadow_template";
        // Forest is the only entry in the list of tiles a meadow can grow into, which makes the
        // outcome certain whatever the random draw.
        const TileTemplate* forest = board.content[TileType::Forest];
        Template(TileType::Meadow).component = TileTemplate::Of<MeadowTile>([forest](MeadowTile& t) {
            t.meadowSprite = "meadow";
            t.meadowAlternativeSprite = "meadow_alt";
            t.meadowTiles = {forest};
        });
        Fill(TileType::Meadow);
    }
};

TEST(KindRulesTest, MeadowPicturesFavourTheMainPictureTwoToOne) {
    Meadows life(15, 99);
    life.Step(0);
    int alternative = 0;
    for (int32_t x = 0; x < 15; ++x)
        for (int32_t y = 0; y < 15; ++y) {
            const std::string& s = life.At(x, y)->tileSprite;
            ASSERT_TRUE(s == "meadow" || s == "meadow_alt") << s;
            // The comparison adds 1 for the alternative picture and 0 for the main one.
            alternative += s == "meadow_alt";
        }
    // 225 draws of one in three: well inside 50..100 for any fair generator.
    EXPECT_GT(alternative, 50);
    // One in three of 225 is 75, with a standard deviation of about 7. An even choice between the
    // pictures would average 112 and break the upper limit.
    EXPECT_LT(alternative, 100);
}

TEST(KindRulesTest, AMeadowExploredBeforeItsStartKeepsThePictureItShowed) {
    Meadows life(1);
    // Exploring has to come before the first step here. The tile then already shows the template's
    // picture, and the start step must not swap it.
    life.At(0, 0)->ExploreTile();
    life.Step(0);
    EXPECT_EQ(life.At(0, 0)->CurrentSprite(), "meadow_template");
}

TEST(KindRulesTest, AnExploredMeadowGrowsIntoANewTileWithTheMeadowUnderneath) {
    Meadows life(2);
    life.At(0, 0)->ExploreTile();
    // Taken before the growth, because afterwards the cell returns the new tile and the meadow can
    // be reached only as its original.
    engine::Object* meadow = life.At(0, 0)->gameObject;
    life.Step(0);
    life.Run(4.9);
    EXPECT_EQ(life.At(0, 0)->tileType, TileType::Meadow);
    // 4.9 + 0.2 = 5.1 s passes the 5 s cycle. The cell has to be read again after this, since
    // another tile now stands in it.
    life.Run(0.2);
    SingleTile* grown = life.At(0, 0);
    EXPECT_EQ(grown->tileType, TileType::Forest);
    EXPECT_TRUE(grown->isExplored);
    EXPECT_EQ(grown->originalTile, meadow);
    // The meadow underneath is left with a full timer, not with the spent one that triggered the
    // growth.
    EXPECT_FLOAT_EQ(MapManager::TileOf(meadow)->actionTimer, 5);
    // Unexplored meadows do not count down.
    EXPECT_EQ(life.At(1, 1)->tileType, TileType::Meadow);
    EXPECT_FLOAT_EQ(life.At(1, 1)->actionTimer, 5);
}

TEST(KindRulesTest, ASelectedMeadowWaitsOneMoreCycle) {
    Meadows life(1);
    life.At(0, 0)->ExploreTile();
    life.Step(0);
    life.At(0, 0)->TileSelect();
    // The timer runs out at 5 s, but the selected meadow starts over instead of growing. The 0.05
    // s left of the run leaves about 4.95 on it, hence the check against 4.8.
    life.Run(5.05);
    EXPECT_EQ(life.At(0, 0)->tileType, TileType::Meadow);
    EXPECT_GT(life.At(0, 0)->actionTimer, 4.8f);
    life.game->selectedTile = nullptr;
    // Once nothing is selected, the 5.2 s outlast the 4.95 s remaining and the meadow grows.
    life.Run(5.2);
    EXPECT_EQ(life.At(0, 0)->tileType, TileType::Forest);
}

// --- flood ---

// Row x = 0..2 at y = 0: water, plain, plain; mountains everywhere else.
struct Riverside : TileLife {
    explicit Riverside(float spreadTime, float floodTimeMax = 30) : TileLife(3) {
        // The times are captured by value because the function runs later, whenever a flood is
        // created, when the constructor's parameters are gone.
        Template(TileType::Flood).component = TileTemplate::Of<FloodedTile>([=](FloodedTile& f) {
            f.floodTimeMax = floodTimeMax;
            f.spreadTime = spreadTime;
            f.floodCapacity = 1;
        });
        Fill([](int32_t x, int32_t y) {
            if (y != 0) return TileType::Mountain;
            return x == 0 ? TileType::Water : TileType::Plain;
        });
        ExploreAll();
    }
    int32_t Floods() const { return board.mapManager->GetNumberOfTiles(TileType::Flood); }
};

TEST(KindRulesTest, AFloodOfCapacityOneCoversTwoCellsAndDrains) {
    Riverside life(8);
    engine::Object* first = life.At(1, 0)->gameObject;
    engine::Object* second = life.At(2, 0)->gameObject;
    // The arguments are the capacity and the duration. The water's only plain neighbour is (1, 0),
    // so the flood can appear nowhere else.
    life.At(0, 0)->CreateFlood(1, 0);
    ASSERT_EQ(life.At(1, 0)->tileType, TileType::Flood);
    EXPECT_EQ(life.At(1, 0)->originalTile, first);
    EXPECT_FLOAT_EQ(life.At(1, 0)->actionTimer, 30);  // time 0: the template's full duration
    life.Step(0);
    EXPECT_EQ(life.Disasters(), 1);
    EXPECT_TRUE(Log::Contains("New flood created, disaster count = 1"));

    // Just past the spread time of 8 s. The flood at (1, 0) has one plain neighbour left, (2, 0),
    // so the place of the child is certain.
    life.Run(8.15);
    EXPECT_EQ(life.Floods(), 2);
    EXPECT_EQ(life.Disasters(), 2);
    auto* parent = dynamic_cast<FloodedTile*>(life.At(1, 0));
    auto* child = dynamic_cast<FloodedTile*>(life.At(2, 0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->floodCapacity, 0);
    EXPECT_EQ(parent->floodCapacity, 0);  // it spreads once only
    // A child gets its parent's remaining time less half a second, so it always drains first.
    EXPECT_NEAR(parent->actionTimer - child->actionTimer, 0.5, 1e-3);

    life.Run(30);  // long after both ended; a capacity-0 flood never spreads
    EXPECT_EQ(life.Floods(), 0);
    EXPECT_EQ(life.Disasters(), 0);
    // The same object comes back, not a fresh plain tile: the flood only lies over the original.
    EXPECT_EQ(life.At(1, 0)->gameObject, first);
    EXPECT_EQ(life.At(2, 0)->gameObject, second);
    // The child ends first and leaves one disaster, then the parent leaves none, so each line
    // appears once.
    EXPECT_EQ(ExactLines("Flood ended, disaster count = 1"), 1u);
    EXPECT_EQ(ExactLines("Flood ended, disaster count = 0"), 1u);
}

TEST(KindRulesTest, AChildFloodWithNegativeTimeDrainsInItsFirstFrame) {
    Riverside life(29.8f);
    life.At(0, 0)->CreateFlood(1, 0);
    life.Step(0);
    life.Run(29.95, 0.1f);
    // Spread with 0.2 s left: the child got -0.3 s, counted itself and drained at once.
    const std::vector<std::string> lines = Log::Lines();
    const auto created = std::find(lines.begin(), lines.end(), "New flood created, disaster count = 2");
    ASSERT_NE(created, lines.end());
    // The search begins at the creation line, so it proves the order of the two events as well as
    // their presence.
    EXPECT_NE(std::find(created, lines.end(), "Flood ended, disaster count = 1"), lines.end());
    EXPECT_EQ(life.At(2, 0)->tileType, TileType::Plain);
    EXPECT_EQ(life.At(1, 0)->tileType, TileType::Flood);
    // Long enough for the parent to use up the little time it has left.
    life.Run(0.5);
    EXPECT_EQ(life.Disasters(), 0);
    EXPECT_EQ(life.Floods(), 0);
}

TEST(KindRulesTest, AFloodWaitsForTheGameAndLeavesTheSelectionWhenItEnds) {
    // A spread time of 100 s cannot be reached by a flood that lasts 2 s, so only one flood is in
    // play.
    Riverside life(100, 2);
    life.At(0, 0)->CreateFlood(1, 0);
    life.Step(0);
    life.game->gameSpeed = 0;
    // 5 s would drain the 2 s flood more than twice over if a paused game counted time.
    life.Run(5);
    EXPECT_EQ(life.At(1, 0)->tileType, TileType::Flood);
    life.game->gameSpeed = 1;
    life.At(1, 0)->TileSelect();
    life.Run(2.1);
    EXPECT_EQ(life.At(1, 0)->tileType, TileType::Plain);
    EXPECT_EQ(life.display.leaves, 1);
    EXPECT_EQ(life.game->selectedTile, nullptr);
}

TEST(KindRulesTest, AFloodGivenATimeLastsThatLong) {
    Riverside life(100);
    // A duration other than 0 replaces the template's 30 s.
    life.At(0, 0)->CreateFlood(0, 1.5f);
    life.Step(0);
    EXPECT_FLOAT_EQ(life.At(1, 0)->actionTimer, 1.5f);
    life.Run(1.6);
    EXPECT_EQ(life.At(1, 0)->tileType, TileType::Plain);
}

TEST(KindRulesTest, AFloodRebuiltFromASaveKeepsItsTimeAndTheTemplateRest) {
    Riverside life(8);
    // What the loader does: a flood from the template, then the saved remaining time.
    SingleTile* flood = life.Put(1, 0, TileType::Flood);
    // Written before the first step, so the start step sees it. Unlike the kinds in the first
    // test, a flood must keep a loaded timer, or each load would make it last its full time again.
    flood->actionTimer = 3;
    life.Step(0);
    auto* f = dynamic_cast<FloodedTile*>(flood);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->actionTimer, 3);
    EXPECT_EQ(f->floodCapacity, 1);
    EXPECT_FLOAT_EQ(f->spreadTime, 8);
    EXPECT_EQ(life.Disasters(), 1);
    // 3.1 s ends a flood with 3 s left, while one reset to 30 s would still be there.
    life.Run(3.1);
    EXPECT_EQ(life.Floods(), 0);
}

// --- wells and apothecaries ---

struct Square : TileLife {
    explicit Square(int32_t side = 5) : TileLife(side) {
        Fill(TileType::Plain);
        ExploreAll();
    }
    int32_t Fire(int32_t x, int32_t y) const { return board.mapManager->protectionMap(x, y); }
    int32_t Plague(int32_t x, int32_t y) const { return board.mapManager->apothecaryEffectMap(x, y); }
};

TEST(KindRulesTest, AWellProtectsTheDiamondOfTwelveCells) {
    Square life;
    // The well sits in the centre of a 5 x 5 board, so its whole reach fits: 4 cells at distance 1
    // and 8 at distance 2.
    life.At(0, 2)->isExplored = false;  // unexplored cells are covered too
    life.Put(2, 2, TileType::Well);
    life.Step(0);
    EXPECT_TRUE(Log::Contains("Number of reachable tiles - 12"));
    EXPECT_TRUE(Log::Contains("Number of protected tiles against fire - 12"));
    EXPECT_TRUE(Log::Contains("Tile at 0, 2 has fire protection 1"));
    int covered = 0;
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 5; ++y) {
            // Distance is counted in orthogonal steps. Distance 0 is left out because a well does
            // not cover its own cell.
            const int d = std::abs(x - 2) + std::abs(y - 2);
            EXPECT_EQ(life.Fire(x, y), d >= 1 && d <= 2 ? 1 : 0) << x << ", " << y;
            EXPECT_EQ(life.Plague(x, y), 0);
            covered += life.Fire(x, y);
        }
    EXPECT_EQ(covered, 12);

    // A second well beside it stacks on the shared cells.
    life.Put(3, 2, TileType::Well);
    life.Step(0);
    // Cell (2, 3) is 1 step from the first well and 1 + 1 = 2 steps from the second, so both add
    // to it.
    EXPECT_EQ(life.Fire(2, 3), 2);
    EXPECT_TRUE(Log::Contains("Tile at 2, 3 has fire protection 2"));
}

TEST(KindRulesTest, ProtectionBelongsToTheCellsNotTheTiles) {
    Square life;
    SingleTile* well = life.Put(2, 2, TileType::Well);
    life.Step(0);
    well->DemolishTile();
    life.Step(0);
    // Demolishing the well takes its share back from the cells, or the protection would outlive
    // the building.
    EXPECT_EQ(life.Fire(2, 0), 0);
    life.Put(2, 2, TileType::Apothecary);
    life.Step(0);
    EXPECT_TRUE(Log::Contains("Number of protected tiles against plague - 12"));
    EXPECT_TRUE(Log::Contains("Tile at 2, 0 has plague protection 1"));
    // Replacing a covered tile keeps its cell covered.
    life.Put(2, 0, TileType::House);
    EXPECT_EQ(life.Plague(2, 0), 1);
    // The new house never saw the apothecary start. It is protected because the check looks at the
    // cell's own count.
    EXPECT_FALSE(life.At(2, 0)->PlaguePossible());
    EXPECT_EQ(life.Plague(2, 2), 0);  // never the apothecary's own cell
}

TEST(KindRulesTest, AWellBuiltBesideTwoFiresWithPopulationSevenPutsOutOne) {
    Square life;
    life.At(1, 2)->CreateFire();
    life.At(2, 1)->CreateFire();
    // Putting out a fire costs 5 people: 7 - 5 = 2, which does not pay for the second one.
    life.stats->population = 7;
    life.Put(2, 2, TileType::Well);
    life.Step(0);
    EXPECT_EQ(life.stats->population, 2);
    // The reach lists the orthogonal cells first: (1, 2) before (2, 1).
    EXPECT_FALSE(life.At(1, 2)->isOnFire);
    EXPECT_TRUE(life.At(2, 1)->isOnFire);
    EXPECT_EQ(life.Disasters(), 1);
    EXPECT_EQ(ExactLines("Fire extinguished"), 2u);
    // The fire that could not be paid for shakes the fire button, once.
    ASSERT_EQ(life.refusals.shaken.size(), 1u);
    EXPECT_EQ(life.refusals.shaken[0], life.game->fireButton);
}

TEST(KindRulesTest, AnApothecaryCuresThePlagueWithinReachWhileFoodLasts) {
    Square life;
    life.Template(TileType::House).component = TileTemplate::Of<HouseTile>();
    life.Put(2, 3, TileType::House)->CreatePlague();
    life.Put(2, 0, TileType::House)->CreatePlague();
    life.Put(0, 0, TileType::House)->CreatePlague();  // out of reach
    life.stats->food = 50;
    life.Put(2, 2, TileType::Apothecary);
    life.Step(0);
    // A cure costs 40 food: 50 - 40 = 10, too little for another. The house at distance 1 comes
    // before the one at distance 2, so (2, 3) is cured and (2, 0) stays ill.
    EXPECT_EQ(life.stats->food, 10);
    EXPECT_FALSE(life.At(2, 3)->isPlagued);
    EXPECT_TRUE(life.At(2, 0)->isPlagued);
    EXPECT_TRUE(life.At(0, 0)->isPlagued);
    EXPECT_EQ(ExactLines("Plague cured"), 2u);
    // The houses at (2, 0) and (0, 0) are still plagued; the cured one no longer counts.
    EXPECT_EQ(life.Disasters(), 2);
    EXPECT_EQ(life.refusals.shaken, std::vector<engine::Object*>{life.game->cureButton});
}

TEST(KindRulesTest, ReachableTilesFiltersByDisaster) {
    Square life;
    life.At(2, 3)->CreateFire();
    life.At(4, 4)->CreateFire();  // out of reach
    life.At(2, 1)->isExplored = false;
    life.At(2, 1)->isOnFire = true;  // unexplored: left out when only explored cells are asked for
    auto* well = dynamic_cast<WellTile*>(life.Put(2, 2, TileType::Well));
    ASSERT_NE(well, nullptr);
    // The flags are, in order, burning cells only, unexplored cells too, and plagued cells only.
    // Dropping the single unexplored cell turns 12 into 11.
    EXPECT_EQ(well->ReachableTiles(false, true, false).size(), 12u);
    EXPECT_EQ(well->ReachableTiles(false, false, false).size(), 11u);
    const std::vector<SingleTile*> burning = well->ReachableTiles(true, false, false);
    ASSERT_EQ(burning.size(), 1u);
    EXPECT_EQ(burning[0], life.At(2, 3));
    EXPECT_TRUE(well->ReachableTiles(false, false, true).empty());
}

}  // namespace
