// The tile kinds: their fixed numbers and names, which numbers are kinds, the kind groups and the
// range sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "model/TileType.h"

using namespace kemet;

namespace {

// Pins the numbers, names and groups of the tile kinds with one table of value and name pairs. The
// name test and the group test both walk that table, so a new kind needs a row here before either
// covers it. Single checks beside the loops handle numbers outside the table, and the range sizes
// are compared with their integer values.
struct KindCase {
    int32_t value;
    const char* name;
};

// The rows run from 0 to 41 without a gap. The strings are compared exactly, so a changed spelling
// fails the test even when the number stays the same.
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

// Typed out again on purpose: the numbers are stored in save files, week files, level content and the
// bonus-tile list, and the names in the content's kind fields, so an enumerator moved, renumbered or
// renamed would misread every one of them.
TEST(TileTypeTest, NumbersAndNamesAreFixed) {
    // Spot checks against the enumerators themselves, so a renumbering is caught at the source.
    EXPECT_EQ(ToInt(TileType::Orchad), 2);
    EXPECT_EQ(ToInt(TileType::Refuges), 20);
    EXPECT_EQ(ToInt(TileType::Ship), 32);
    EXPECT_EQ(ToInt(TileType::Wonder), 40);
    EXPECT_EQ(ToInt(TileType::Apothecary), 41);
    for (const KindCase& c : kKinds)
        EXPECT_EQ(TileTypeName(static_cast<TileType>(c.value)), c.name) << c.value;
    // The numbers just outside both ends, 42 and -1, must still give a printable name.
    EXPECT_EQ(TileTypeName(static_cast<TileType>(42)), "Unknown");
    EXPECT_EQ(TileTypeName(static_cast<TileType>(-1)), "Unknown");
}

TEST(TileTypeTest, OnlyOneToFortyOneAreKindsWithTemplates) {
    EXPECT_FALSE(IsTileKind(TileType::None));
    EXPECT_TRUE(IsTileKind(TileType::Plain));
    EXPECT_TRUE(IsTileKind(TileType::Apothecary));
    EXPECT_FALSE(IsTileKind(42));
    EXPECT_FALSE(IsTileKind(-3));
}

TEST(TileTypeTest, KindGroups) {
    const std::set<TileType> trees{TileType::Orchad, TileType::Forest};
    const std::set<TileType> mountains{TileType::Mountain, TileType::GoldMine, TileType::StoneMine,
                                       TileType::GoldMountain};
    const std::set<TileType> neverBurn{TileType::Mountain, TileType::Water, TileType::Sacred, TileType::Flood,
                                       TileType::Camp};
    // The groups overlap without matching: all four mountains are here, but only Mountain itself
    // is also in neverBurn.
    const std::set<TileType> neverFlood{TileType::Mountain,    TileType::Water,     TileType::Flood,
                                        TileType::GoldMine,    TileType::StoneMine, TileType::Dam,
                                        TileType::GoldMountain};
    // Every row is tested against every group, so a kind absent from a set is asserted to be
    // outside it. Water must be in both never groups, Camp only in neverBurn, and None in none of
    // the four.
    for (const KindCase& c : kKinds) {
        const TileType t = static_cast<TileType>(c.value);
        EXPECT_EQ(IsTree(t), trees.count(t) == 1) << c.name;
        EXPECT_EQ(IsMountain(t), mountains.count(t) == 1) << c.name;
        EXPECT_EQ(IsNeverBurnable(t), neverBurn.count(t) == 1) << c.name;
        EXPECT_EQ(IsNeverFloodable(t), neverFlood.count(t) == 1) << c.name;
    }
}

TEST(TileTypeTest, RangeSizeValues) {
    EXPECT_EQ(static_cast<int>(RangeSize::none), 0);
    EXPECT_EQ(static_cast<int>(RangeSize::small), 1);
    EXPECT_EQ(static_cast<int>(RangeSize::medium), 2);
    EXPECT_EQ(static_cast<int>(RangeSize::large), 3);
}
