// The tile record: what a tile does when it wakes, its description, the base operations, exploring,
// restored disasters, and every specialised kind being a SingleTile.
#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "board/kinds/AppleTreeTile.h"
#include "board/kinds/CampfireTile.h"
#include "board/kinds/FarmTile.h"
#include "board/kinds/FloodedTile.h"
#include "board/kinds/ForestTile.h"
#include "board/kinds/ForesterTile.h"
#include "board/kinds/GoldMineTile.h"
#include "board/kinds/HouseTile.h"
#include "board/kinds/MeadowTile.h"
#include "board/kinds/MushroomsTile.h"
#include "board/kinds/RefugeTile.h"
#include "board/kinds/ShipTile.h"
#include "board/kinds/StoneMineTile.h"
#include "board/kinds/TempleTile.h"
#include "board/kinds/WellTile.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;

TEST(SingleTileTest, WakeResetsRunTimeStateWhateverTheTemplateSays) {
    Board board(3);
    // A copy, so the changes below stay out of the board's own farm template.
    TileTemplate t = *board.content[TileType::Farm];
    // Both values differ from what a fresh tile should have. If waking merely kept the template's
    // record, the multiplier would read 0.5 and not 1.
    t.tile.productionMultiplier = 0.5f;
    t.tile.beingDestroyed = true;
    auto* tile = t.Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    EXPECT_FLOAT_EQ(tile->productionMultiplier, 1.0f);
    EXPECT_FALSE(tile->beingDestroyed);
}

TEST(SingleTileTest, HandWrittenDescriptionIsLocalizedOnceAtCreation) {
    Board board(3);
    engine::Localization loc;
    ASSERT_TRUE(loc.LoadSheetText("key,English\nwell.desc,Keeps fire away\n", "tiles.csv"));
    // Has to be in place before Instantiate, because the description is translated while the tile
    // is being created.
    board.engine.services.localization = &loc;

    TileTemplate described = *board.content[TileType::Well];
    // The key goes on a copy of the well. Creating the tile turns it into the sheet's English text
    // on the tile alone, so the template can be used again, even under another language.
    described.tile.tileDescription = "well.desc";
    auto* well = described.Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    EXPECT_EQ(well->tileDescription, "Keeps fire away");
    // The template keeps its key for the next tile.
    EXPECT_EQ(described.tile.tileDescription, "well.desc");

    // Without a key the description is generated: a tile that produces nothing has nothing to say, and
    // never an empty "Produces  every month".
    auto* plain =
        board.content[TileType::Plain]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    EXPECT_EQ(plain->tileDescription, "");
}

TEST(SingleTileTest, BaseOperations) {
    Board board(3);
    auto* tile =
        board.content[TileType::Plain]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // A plain tile has no special behaviour for these four, so the calls must return quietly and
    // leave the record as it was.
    tile->ChopTile();
    tile->HarvestTile();
    tile->ButcherTile();
    tile->RecruitTile();
    EXPECT_EQ(tile->tileID, 1);  // nothing happened
    EXPECT_FALSE(tile->isExplored);
    // These two differ from the calls above: the base refuses them with an exception, so a kind
    // that is asked for its range production or reveal effect has to override them.
    EXPECT_THROW(tile->CalculateRangeProduction(), std::logic_error);
    EXPECT_THROW(tile->RevealEffect(), std::logic_error);
}

TEST(SingleTileTest, ExploringShowsTheTileInsteadOfItsFog) {
    Board board(3);
    auto* tile =
        board.content[TileType::Forest]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // Stores the fog's index and makes its sprite the current one, hiding the forest until the
    // tile is explored.
    tile->ShowFog(2, "fog2");
    EXPECT_EQ(tile->CurrentSprite(), "fog2");
    tile->ExploreTile();
    EXPECT_TRUE(tile->isExplored);
    EXPECT_EQ(tile->CurrentSprite(), "Forest");
    // Exploring swaps the sprite but keeps the fog index, so code that reads it afterwards still
    // finds 2.
    EXPECT_EQ(tile->fogOfWarIndex, 2);
    tile->SetCoordinates(4, 7);
    EXPECT_EQ(tile->corX, 4);
    EXPECT_EQ(tile->corY, 7);
}

TEST(SingleTileTest, RestoredDisastersAreCountedAndLogged) {
    Board board(3);
    auto* a = board.content[TileType::Farm]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    auto* b = board.content[TileType::House]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // Instantiate gets no map here, so the link is made by hand. Both tiles must share one
    // manager, because the disaster count lives there: the fire takes it to 1 and the plague to 2.
    a->mapManager = b->mapManager = board.mapManager;  // as the map does when it places a tile
    a->CreateFire();
    b->CreatePlague();
    EXPECT_TRUE(a->isOnFire);
    EXPECT_TRUE(b->isPlagued);
    EXPECT_EQ(board.mapManager->disasterCount, 2);
    // The number in each message is the count after the new disaster was added, which also proves
    // the order of the two calls.
    EXPECT_TRUE(engine::Log::Contains("New fire created, disaster count = 1"));
    EXPECT_TRUE(engine::Log::Contains("New plague created, disaster count = 2"));
}

// Every specialised kind is a SingleTile, so the grid and the rules can treat them alike.
static_assert(std::is_base_of_v<SingleTile, AppleTreeTile> && std::is_base_of_v<SingleTile, CampfireTile> &&
              std::is_base_of_v<SingleTile, FarmTile> && std::is_base_of_v<SingleTile, FloodedTile> &&
              std::is_base_of_v<SingleTile, ForesterTile> && std::is_base_of_v<SingleTile, ForestTile> &&
              std::is_base_of_v<SingleTile, GoldMineTile> && std::is_base_of_v<SingleTile, HouseTile> &&
              std::is_base_of_v<SingleTile, MeadowTile> && std::is_base_of_v<SingleTile, MushroomsTile> &&
              std::is_base_of_v<SingleTile, RefugeTile> && std::is_base_of_v<SingleTile, ShipTile> &&
              std::is_base_of_v<SingleTile, StoneMineTile> && std::is_base_of_v<SingleTile, TempleTile> &&
              std::is_base_of_v<SingleTile, WellTile>);
