// The tile catalogue and the tile record: kind numbers and names, kind groups, the registry, the
// templates and what a tile does when it wakes.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "board/TileManager.h"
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
#include "engine/services/Localization.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::StubContent;

namespace {

// Pins the numbers, names and groups of the tile kinds, then follows a tile from its template to a
// live object. The kKinds table drives both the name and the group checks. The later tests mostly
// build a Board, whose tile manager registers the stub content's templates by kind; instantiating
// one creates an engine object with a SingleTile component that has already woken.
// TileManager::current is shared static state that lasts as long as the manager's object.
struct KindCase {
    int32_t value;
    const char* name;
};

// Holds each number from 0 to 41 once. None is included because it has a name, though it is not a
// kind with a template. The spellings are compared exactly, "Orchad" included, so a name changed
// in one place must be changed in the other.
const KindCase kKinds[] = {
    {0, "None"},          {1, "Plain"},        {2, "Orchad"},      {3, "Forest"},    {4, "Meadow"},
    {5, "Mountain"},      {6, "Goat"},         {7, "Mushrooms"},   {8, "Water"},     {9, "Farm"},
    {10, "Sacred"},       {11, "Temple"},      {12, "House"},      {13, "Flood"},    {14, "Camp"},
    {15, "Well"},         {16, "Wheat"},       {17, "Garden"},     {18, "GoldMine"}, {19, "StoneMine"},
    {20, "Refuges"},      {21, "Dam"},         {22, "FishersHut"}, {23, "Forester"}, {24, "Fort"},
    {25, "GoldMountain"}, {26, "Marketplace"}, {27, "Market"},     {28, "Masonry"},  {29, "Palace"},
    {30, "Pasture"},      {31, "Sawmill"},     {32, "Ship"},       {33, "Shrine"},   {34, "TaxOffice"},
    {35, "VillaPlus"},    {36, "Villa"},       {37, "Windmill"},   {38, "Workshop"}, {39, "StoneWorks"},
    {40, "Wonder"},       {41, "Apothecary"},
};

}  // namespace

TEST(TileTypeTest, NumbersAndNamesAreFixed) {
    // Spot checks against the enumerators themselves, so a renumbering is caught at the source.
    EXPECT_EQ(ToInt(TileType::Orchad), 2);
    EXPECT_EQ(ToInt(TileType::Refuges), 20);
    EXPECT_EQ(ToInt(TileType::Ship), 32);
    EXPECT_EQ(ToInt(TileType::Wonder), 40);
    EXPECT_EQ(ToInt(TileType::Apothecary), 41);
    for (const KindCase& c : kKinds)
        EXPECT_EQ(TileTypeName(static_cast<TileType>(c.value)), c.name) << c.value;
    // 42 and -1 lie just outside the table at either end; such a number must give a fallback name,
    // not an out-of-range read.
    EXPECT_EQ(TileTypeName(static_cast<TileType>(42)), "Unknown");
    EXPECT_EQ(TileTypeName(static_cast<TileType>(-1)), "Unknown");
}

TEST(TileTypeTest, OnlyOneToFortyOneAreKindsWithTemplates) {
    EXPECT_FALSE(IsTileKind(TileType::None));
    EXPECT_TRUE(IsTileKind(TileType::Plain));
    EXPECT_TRUE(IsTileKind(TileType::Apothecary));
    // Raw numbers are accepted as well as enumerators, so a number can be tested before it is cast
    // to a TileType.
    EXPECT_FALSE(IsTileKind(42));
    EXPECT_FALSE(IsTileKind(-3));
}

// Each set spells out a whole group. Comparing membership for every entry of kKinds catches a kind
// that was wrongly added as well as one that was dropped.
TEST(TileTypeTest, KindGroups) {
    const std::set<TileType> trees{TileType::Orchad, TileType::Forest};
    const std::set<TileType> mountains{TileType::Mountain, TileType::GoldMine, TileType::StoneMine,
                                       TileType::GoldMountain};
    const std::set<TileType> neverBurn{TileType::Mountain, TileType::Water, TileType::Sacred, TileType::Flood,
                                       TileType::Camp};
    const std::set<TileType> neverFlood{TileType::Mountain,    TileType::Water,     TileType::Flood,
                                        TileType::GoldMine,    TileType::StoneMine, TileType::Dam,
                                        TileType::GoldMountain};
    // The groups overlap but do not follow from each other: GoldMine (18) is a mountain and never
    // floods, yet it is not among the kinds that never burn, while Dam (21) never floods and is no
    // mountain.
    for (const KindCase& c : kKinds) {
        const TileType t = static_cast<TileType>(c.value);
        EXPECT_EQ(IsTree(t), trees.count(t) == 1) << c.name;
        EXPECT_EQ(IsMountain(t), mountains.count(t) == 1) << c.name;
        EXPECT_EQ(IsNeverBurnable(t), neverBurn.count(t) == 1) << c.name;
        EXPECT_EQ(IsNeverFloodable(t), neverFlood.count(t) == 1) << c.name;
    }
}

// Reordering the enumerators would change these numbers without a compile error, so they are
// pinned here.
TEST(TileTypeTest, RangeSizeValues) {
    EXPECT_EQ(static_cast<int>(RangeSize::none), 0);
    EXPECT_EQ(static_cast<int>(RangeSize::small), 1);
    EXPECT_EQ(static_cast<int>(RangeSize::medium), 2);
    EXPECT_EQ(static_cast<int>(RangeSize::large), 3);
}

TEST(TileManagerTest, RegistersFortyOneKindsInItsOrder) {
    Board board(3);
    TileManager* m = board.tiles;
    EXPECT_EQ(TileManager::current, m);
    const auto& dict = m->tileTemplateDictionary;
    ASSERT_EQ(dict.size(), 41u);

    // Wonder (40) is registered between Sacred (10) and Temple (11), so the order is 1 to 10, 40,
    // 11 to 39, 41. That makes 10 + 1 + 29 + 1 = 41 entries.
    std::vector<int32_t> expectedOrder;
    for (int32_t k = 1; k <= 10; ++k)
        expectedOrder.push_back(k);
    expectedOrder.push_back(40);
    for (int32_t k = 11; k <= 39; ++k)
        expectedOrder.push_back(k);
    expectedOrder.push_back(41);
    // Iterating the dictionary yields registration order, not numeric order, and code that walks
    // it depends on that.
    std::vector<int32_t> order;
    for (const auto& [kind, tmpl] : dict) {
        order.push_back(ToInt(kind));
        EXPECT_EQ(tmpl, board.content[kind]) << TileTypeName(kind);  // the field of the same name
    }
    EXPECT_EQ(order, expectedOrder);

    EXPECT_FALSE(dict.contains(TileType::None));
    // A lookup through at() throws for a kind that is not registered, whereas contains just
    // answers false.
    EXPECT_THROW(dict.at(TileType::None), std::out_of_range);
    EXPECT_THROW(dict.at(static_cast<TileType>(42)), std::out_of_range);
    EXPECT_EQ(dict[TileType::Apothecary]->tile.tileID, 41);
}

TEST(TileManagerTest, CurrentIsClearedWithItsObject) {
    Board board(3);
    // Destruction takes effect within this call, with no engine step needed, so the static pointer
    // must already be null on the next line. Otherwise it would point at a destroyed manager.
    board.engine.DestroyImmediate(board.tiles->gameObject);
    EXPECT_EQ(TileManager::current, nullptr);
}

TEST(TileManagerTest, DictionaryRefusesNoneUnknownAndDuplicates) {
    StubContent content;
    TileTemplateDictionary dict;
    dict.Add(TileType::Plain, content[TileType::Plain]);
    // Adding the same template again under its own kind is still a duplicate; the second Add is
    // refused, not ignored.
    EXPECT_THROW(dict.Add(TileType::Plain, content[TileType::Plain]), std::invalid_argument);
    // The template passed here is a valid one, so the exception can come only from the key.
    EXPECT_THROW(dict.Add(TileType::None, content[TileType::Plain]), std::invalid_argument);
    EXPECT_THROW(dict.Add(static_cast<TileType>(99), content[TileType::Plain]), std::invalid_argument);
    // The three refused calls must leave no entry behind.
    EXPECT_EQ(dict.size(), 1u);
    // A registered but unset field is present yet has nothing to build from.
    dict.Add(TileType::Forest, nullptr);
    // contains asks whether the kind was registered, HasTemplate whether it also has a non-null
    // template. Code about to build a tile needs the second question.
    EXPECT_TRUE(dict.contains(TileType::Forest));
    EXPECT_FALSE(dict.HasTemplate(TileType::Forest));
    EXPECT_TRUE(dict.HasTemplate(TileType::Plain));
}

TEST(TileTemplateTest, DataIsReadableWithoutCreatingATile) {
    Board board(3);
    // The object count is taken before the lookup, so a template that had to be instantiated to be
    // read would raise it and fail the last check.
    const size_t before = board.engine.ObjectCount();
    const TileTemplate* wonder = board.tiles->tileTemplateDictionary.at(TileType::Wonder);
    ASSERT_EQ(wonder->tile.allowedBuildings.size(), 1u);
    // An allowed building refers to another tile's data through a template pointer, which can be
    // followed without placing anything on the board.
    EXPECT_EQ(wonder->tile.allowedBuildings[0].buildingTile->tile.tileID, 40);
    EXPECT_TRUE(wonder->tile.allowedBuildings[0].buildingTile->tile.isBuild);
    EXPECT_EQ(board.engine.ObjectCount(), before);
}

TEST(TileTemplateTest, InstantiateCopiesTheRecordAndAddsTheTemplatesClass) {
    Board board(3);
    // The second argument becomes the parent of the new object; the object's name comes from the
    // template.
    engine::Object* o = board.content[TileType::Flood]->Instantiate(board.engine, board.container);
    ASSERT_EQ(o->parent(), board.container);
    EXPECT_EQ(o->name, "Flood");
    auto* flood = o->GetComponent<FloodedTile>();
    ASSERT_NE(flood, nullptr);
    EXPECT_EQ(flood->tileID, 13);
    EXPECT_EQ(flood->tileType, TileType::Flood);
    EXPECT_FLOAT_EQ(flood->floodTimeMax, 30);
    // Waking happens inside Instantiate, so a caller gets a tile whose wake-time setup is done.
    EXPECT_TRUE(flood->awoken());

    // A null parent is accepted, which lets the tests below create tiles outside the board's
    // container.
    engine::Object* plain = board.content[TileType::Plain]->Instantiate(board.engine, nullptr);
    auto* tile = plain->GetComponent<SingleTile>();
    ASSERT_NE(tile, nullptr);
    // Finding a SingleTile does not rule out a derived class, so the cast checks that Plain gets
    // the base class itself.
    EXPECT_EQ(dynamic_cast<FloodedTile*>(tile), nullptr);
    EXPECT_EQ(tile->tileName, "tile.Plain");
}

TEST(TileTemplateTest, ObjectBuildAddsToTheTileObject) {
    Board board(3);
    // Works on a copy, so the build hook is not added to the template in the board's content.
    TileTemplate t = *board.content[TileType::Plain];
    // The hook receives the tile's own object and may hang children on it. The checks below show
    // that it adds to the tile component and does not replace it.
    t.object.build = [](engine::Object& o) { o.engine().CreateObject("marker", &o); };
    engine::Object* o = t.Instantiate(board.engine, nullptr);
    EXPECT_NE(o->FindChild("marker"), nullptr);
    EXPECT_NE(o->GetComponent<SingleTile>(), nullptr);
}

TEST(SingleTileTest, WakeResetsRunTimeStateWhateverTheTemplateSays) {
    Board board(3);
    TileTemplate t = *board.content[TileType::Farm];
    // Both fields get values that differ from the fresh state. Waking must bring them back to 1
    // and false, so a caller that wants other values has to set them after Instantiate returns.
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
    // The service must be in place before Instantiate, because the description is looked up once,
    // while the tile is being created.
    board.engine.services.localization = &loc;

    TileTemplate described = *board.content[TileType::Well];
    described.tile.tileDescription = "well.desc";
    auto* well = described.Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    EXPECT_EQ(well->tileDescription, "Keeps fire away");
    // The template keeps its key for the next tile.
    EXPECT_EQ(described.tile.tileDescription, "well.desc");

    // Without a key the description is generated; this sheet has none of its words, so the keys show.
    auto* plain =
        board.content[TileType::Plain]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // The double space is part of the expected text, as the strings are compared exactly.
    EXPECT_EQ(plain->tileDescription, "game.produce  game.everyMonth");
}

TEST(SingleTileTest, BaseOperations) {
    Board board(3);
    auto* tile =
        board.content[TileType::Plain]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // In the base class these four actions are harmless, so they can be called on a tile that does
    // not support them.
    tile->ChopTile();
    tile->HarvestTile();
    tile->ButcherTile();
    tile->RecruitTile();
    EXPECT_EQ(tile->tileID, 1);  // nothing happened
    EXPECT_FALSE(tile->isExplored);
    // These two throw instead of doing nothing: a class must override them before they may be
    // called on its tiles.
    EXPECT_THROW(tile->CalculateRangeProduction(), std::logic_error);
    EXPECT_THROW(tile->RevealEffect(), std::logic_error);
}

TEST(SingleTileTest, ExploringShowsTheTileInsteadOfItsFog) {
    Board board(3);
    auto* tile =
        board.content[TileType::Forest]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    // Before exploration the tile reports the fog sprite given here; ExploreTile switches it to
    // the tile's own sprite.
    tile->ShowFog(2, "fog2");
    EXPECT_EQ(tile->CurrentSprite(), "fog2");
    tile->ExploreTile();
    EXPECT_TRUE(tile->isExplored);
    EXPECT_EQ(tile->CurrentSprite(), "Forest");
    // Exploring keeps the fog index, so which fog the tile had can still be read afterwards.
    EXPECT_EQ(tile->fogOfWarIndex, 2);
    // Two different numbers are used so that swapped coordinates would be noticed.
    tile->SetCoordinates(4, 7);
    EXPECT_EQ(tile->corX, 4);
    EXPECT_EQ(tile->corY, 7);
}

TEST(SingleTileTest, RestoredDisastersAreCountedAndLogged) {
    Board board(3);
    auto* a = board.content[TileType::Farm]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    auto* b = board.content[TileType::House]->Instantiate(board.engine, nullptr)->GetComponent<SingleTile>();
    a->mapManager = b->mapManager = board.mapManager;  // as the map does when it places a tile
    // Both tiles raise the counter of the one map manager they share, so the pointer must be set
    // before these calls. The log shows the count after each increase: 1 for the fire, then 2 for
    // the plague.
    a->CreateFire();
    b->CreatePlague();
    EXPECT_TRUE(a->isOnFire);
    EXPECT_TRUE(b->isPlagued);
    EXPECT_EQ(board.mapManager->disasterCount, 2);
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
