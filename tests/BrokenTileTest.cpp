// Each kind of broken tile content refuses the whole tile set, with an error naming the file and the
// entry.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Json.h"
#include "scenes/TileContent.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

using test::BrokenContentFixture;
using test::Shipped;

// Each row edits one tile file, then the whole tile folder is loaded and the combined error text
// is searched for the expected parts. Tiles refer to one another by kind, through build options
// and templates, so one fault refuses the full set, where a broken level costs only itself. An
// edit that would break a second rule along the way changes the related fields too, which keeps
// the error on the rule under test.
struct TileCase {
    // Used as the end of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* file;  // in tiles/
    // Changes the parsed JSON in place; the fixture's Edit applies it to the file named above.
    std::function<void(engine::Json&)> breakIt;
    std::vector<std::string> expected;  // parts of the error
};

// Lets GoogleTest print the case name in place of the raw bytes of the row.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture brings its own test base, so only the parameter interface is added to it.
class BrokenTileTest : public BrokenContentFixture, public ::testing::WithParamInterface<TileCase> {};

TEST_P(BrokenTileTest, RefusesTheWholeSetNamingFileAndEntry) {
    const TileCase& c = GetParam();
    Edit(root / "tiles" / c.file, c.breakIt);
    // Loaded after the edit and from the whole folder, because faults such as a kind defined twice
    // show only when the files are compared.
    const TileContentResult result = LoadTileContent(root / "tiles", &Shipped::Get().localization);
    EXPECT_FALSE(result);
    // The error is one string that may hold several messages. Finding a part proves that it was
    // reported, not that it was the only complaint.
    for (const std::string& part : c.expected)
        EXPECT_NE(result.error.find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.error;
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(
    , BrokenTileTest,
    ::testing::Values(
        TileCase{"TileIdNotItsKind",
                 "Farm.json",
                 [](engine::Json& j) { j["tileID"] = 10; },
                 {"Farm.json: tileID", "registered under, Farm (9)"}},
        TileCase{"RangeBonusOnPlainTile",
                 "Plain.json",
                 [](engine::Json& j) { j["rangeBonus"] = 1; },
                 {"Plain.json: rangeBonus", "SingleTile"}},
        TileCase{"RangeBonusOnHouse",
                 "House.json",
                 [](engine::Json& j) {
                     // The bonus and the tile it counts are both given, so the setting is complete
                     // and what remains wrong is the class that cannot use it.
                     j["rangeBonus"] = 2;
                     j["rangeBonusTile"] = "tile.house";
                 },
                 {"House.json: rangeBonus", "HouseTile"}},
        TileCase{"FloodWithoutFloodedTile",
                 "Flood.json",
                 [](engine::Json& j) {
                     // SingleTile is a valid class, so the error must come from the rule that ties
                     // this kind to FloodedTile.
                     j["class"] = "SingleTile";
                     // The fields go with the class: left behind, they would belong to another
                     // class and be reported as unknown, as in ClassFieldOfAnotherClass.
                     j.erase("classFields");
                 },
                 {"Flood.json: class", "FloodedTile"}},
        TileCase{"WellWithoutWellTile",
                 "Well.json",
                 [](engine::Json& j) {
                     // The same pair of changes as for the flood, here for a kind that must be a
                     // WellTile.
                     j["class"] = "SingleTile";
                     j.erase("classFields");
                 },
                 {"Well.json: class", "WellTile"}},
        TileCase{"ApothecaryWithoutWellTile",
                 "Apothecary.json",
                 [](engine::Json& j) {
                     // A different valid class than in the well case, so the rule has to demand
                     // WellTile and not merely reject SingleTile.
                     j["class"] = "HouseTile";
                     j.erase("classFields");
                 },
                 {"Apothecary.json: class", "WellTile"}},
        TileCase{"SacredFirstOptionNotTheWonder",
                 "Sacred.json",
                 [](engine::Json& j) {
                     // A complete option with a known name and a real building, so its place in
                     // the list is the one thing wrong with it.
                     engine::Json house = {{"buildingName", "tile.house"}, {"buildingTile", "House"}};
                     // Inserted in front, which moves the wonder from index 0 to index 1. It is
                     // still offered, but the rule asks for it to be first.
                     j["allowedBuildings"].insert(j["allowedBuildings"].begin(), house);
                 },
                 {"Sacred.json: allowedBuildings", "first build option"}},
        TileCase{"BuildOptionToUnknownKind",
                 "Plain.json",
                 [](engine::Json& j) { j["allowedBuildings"][2]["buildingTile"] = "Farmm"; },
                 {"Plain.json: allowedBuildings[2].buildingTile", "unknown tile kind \"Farmm\""}},
        TileCase{"BuildOptionToTerrain",
                 "Plain.json",
                 [](engine::Json& j) { j["allowedBuildings"][0]["buildingTile"] = "Forest"; },
                 {"Plain.json: allowedBuildings[0].buildingTile", "not a building"}},
        TileCase{"MissingLocalizationKey",
                 "Forest.json",
                 [](engine::Json& j) { j["tileName"] = "tile.nowhere"; },
                 {"Forest.json: tileName", "\"tile.nowhere\""}},
        TileCase{"MissingBuildingNameKey",
                 "Water.json",
                 [](engine::Json& j) { j["allowedBuildings"][0]["buildingName"] = "tile.boat"; },
                 {"Water.json: allowedBuildings[0].buildingName", "\"tile.boat\""}},
        TileCase{"MisspeltField",
                 "Camp.json",
                 [](engine::Json& j) { j["actionTimerMaks"] = 3; },
                 {"Camp.json: actionTimerMaks", "unknown field"}},
        TileCase{"UnknownClass",
                 "Farm.json",
                 [](engine::Json& j) { j["class"] = "FarmerTile"; },
                 {"Farm.json: class", "FarmerTile"}},
        TileCase{"ClassFieldOfAnotherClass",
                 "Farm.json",
                 [](engine::Json& j) { j["classFields"]["isSawMill"] = true; },
                 {"Farm.json: classFields.isSawMill", "unknown field"}},
        TileCase{"ClassFieldsMissing",
                 "Farm.json",
                 [](engine::Json& j) { j.erase("classFields"); },
                 {"Farm.json: classFields: missing; FarmTile has fields of its own"}},
        TileCase{"MeadowTemplateMissing",
                 "Forest.json",
                 [](engine::Json& j) { j["classFields"].erase("meadowTemplate"); },
                 {"Forest.json: classFields.meadowTemplate", "missing"}},
        TileCase{"WrongType",
                 "Farm.json",
                 [](engine::Json& j) { j["foodProduction"] = "two"; },
                 {"Farm.json: foodProduction"}},
        TileCase{"ProducerWithoutCycle",
                 "House.json",
                 [](engine::Json& j) { j.erase("actionTimerMax"); },
                 {"House.json: actionTimerMax"}},
        TileCase{"SawmillWithOneBonusKey",
                 "Sawmill.json",
                 [](engine::Json& j) { j["rangeBonusTile"] = "tile.forest"; },
                 {"Sawmill.json: rangeBonusTile", "2 comma-separated"}},
        TileCase{"ChopOnTheWrongClass",
                 "Mountain.json",
                 [](engine::Json& j) { j["isChopable"] = true; },
                 {"Mountain.json: isChopable"}},
        TileCase{"SameKindTwice",
                 "Villa.json",
                 [](engine::Json& j) {
                     // One rename causes two faults, and both are expected: VillaPlus now has two
                     // files, and Villa has none. The first message names VillaPlus.json, the file
                     // that finds the kind already taken.
                     j["kind"] = "VillaPlus";
                     // Changed along with the kind, because an id that does not fit its kind is a
                     // fault of its own, as in TileIdNotItsKind.
                     j["tileID"] = 35;
                 },
                 {"VillaPlus.json: kind", "kind VillaPlus is already defined by",
                  "no tile template for kind Villa"}}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kemet
