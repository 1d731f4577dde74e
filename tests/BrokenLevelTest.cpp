// Each kind of broken level content refuses only that level, with an error naming the file and the
// entry; the other levels all load.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Json.h"
#include "scenes/LevelContent.h"
#include "scenes/TileContent.h"
#include "support/ShippedContent.h"

namespace kemet {
namespace {

using test::BrokenContentFixture;
using test::Shipped;

// Each row damages one level file in one way, and the parameterized test loads the whole level
// folder and looks for the expected words in the resulting error. Loading needs the tile
// catalogue, the scene settings and the localization, which come from the shared shipped content,
// so a failure points at the edited level. Two further tests use the same fixture without a row,
// to cover the challenge template and its special rule on goals.
struct LevelCase {
    // Also becomes the end of the test's name, so it must be unique among the rows and made of
    // letters and digits.
    const char* name;
    // Receives the parsed file and changes it in place.
    std::function<void(engine::Json&)> breakIt;
    // Each part must occur somewhere in the one error, in any order; splitting the text leaves the
    // words in between free to change.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument type and prints the case name on a failure; without it the row
// would be shown as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface is added to the ordinary fixture instead of using TestWithParam, since
// BrokenContentFixture already supplies the test base. The tests below that use TEST_F must not
// call GetParam, as they have no row.
class BrokenLevelTest : public BrokenContentFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BrokenLevelTest, RefusesOnlyThatLevelNamingFileAndEntry) {
    const LevelCase& c = GetParam();
    Edit(root / "levels" / "4_giza.json", c.breakIt);
    const Shipped& s = Shipped::Get();
    // Asserted because the settings are dereferenced in the load call.
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult result =
        LoadLevelContent(root / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // Exactly one error: a single fault must not set off follow-up messages or spill over to
    // another level. It is an assertion because errors[0] is read next.
    ASSERT_EQ(result.errors.size(), 1u);
    for (const std::string& part : c.expected)
        EXPECT_NE(result.errors[0].find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.errors[0];
    // Never half-built: the broken level is absent, the others are all there.
    EXPECT_EQ(result.levels.size(), 9u);
    // In the DuplicateLevelId case the broken file carries id 3, so this loop cannot notice it
    // there; the count of 9 out of 10 is what shows the level is absent.
    for (const LevelRecord& l : result.levels)
        EXPECT_NE(l.data.levelID, 4);
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(
    , BrokenLevelTest,
    ::testing::Values(LevelCase{"ChanceMissing",
                                [](engine::Json& j) { j["tilesChance"].erase(j["tilesChance"].size() - 1); },
                                {"4_giza.json: tilesChance", "one chance per mapTiles entry (10), found 9"}},
                      LevelCase{"ChanceExtra",
                                [](engine::Json& j) { j["tilesChance"].push_back(5); },
                                {"4_giza.json: tilesChance", "found 11"}},
                      LevelCase{
                          "ChancesBelowTheGrid",
                          [](engine::Json& j) { j["tilesChance"] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 9}; },
                          {"4_giza.json: tilesChance", "add up to 99, fewer than the 100 cells"}},
                      LevelCase{"StartOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Columns run from 0 to 9, so 10 is the first value outside,
                                    // while 3 is a valid row.
                                    j["startingPosition"] = {10, 3};
                                },
                                {"4_giza.json: startingPosition", "(10, 3) is outside the 10 x 10 grid"}},
                      LevelCase{"WonderOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Tests the lower edge, and on the second entry, so the index
                                    // in the error has to be the real one and not a fixed 0.
                                    j["wonderPositions"][1] = {-1, 0};
                                },
                                {"4_giza.json: wonderPositions[1]", "outside"}},
                      LevelCase{"StartBuildingOutsideTheGrid",
                                [](engine::Json& j) {
                                    // Here the column 3 is valid and the row 12 is too large,
                                    // which covers the other axis than the start position case.
                                    j["startBuildingsPositions"][0] = {3, 12};
                                },
                                {"4_giza.json: startBuildingsPositions[0]", "outside"}},
                      LevelCase{"FewerStartBuildingsThanPositions",
                                [](engine::Json& j) {
                                    // The file has one start building, so a second position leaves
                                    // 1 kind for 2 positions. The cell (6, 6) lies inside the grid
                                    // and raises no complaint of its own.
                                    j["startBuildingsPositions"].push_back({6, 6});
                                },
                                {"4_giza.json: startBuildings", "fewer kinds (1) than positions (2)"}},
                      LevelCase{"WonderTemplateWithoutTheWonder",
                                [](engine::Json& j) { j["wonderTemplates"][0] = "Plain"; },
                                {"4_giza.json: wonderTemplates[0]", "Plain cannot hold a wonder"}},
                      LevelCase{"WonderTemplatesShort",
                                [](engine::Json& j) { j["wonderTemplates"].erase(1); },
                                {"4_giza.json: wonderTemplates", "one template per wonder position"}},
                      LevelCase{"UnknownStartBuilding",
                                [](engine::Json& j) { j["startBuildings"][0] = "Hut"; },
                                {"4_giza.json: startBuildings[0]", "unknown tile kind \"Hut\""}},
                      LevelCase{"NoneAsStartBuilding",
                                [](engine::Json& j) { j["startBuildings"][0] = "None"; },
                                {"4_giza.json: startBuildings[0]", "None"}},
                      LevelCase{"ObjectiveKeyMissing",
                                [](engine::Json& j) { j["levelObjective"] = "giza.goal"; },
                                {"4_giza.json: levelObjective", "\"giza.goal\""}},
                      LevelCase{"NameKeyMissing",
                                [](engine::Json& j) { j["levelName"] = "gizeh.name"; },
                                {"4_giza.json: levelName", "\"gizeh.name\""}},
                      LevelCase{"NoGoal",
                                [](engine::Json& j) {
                                    // Positions and templates are emptied together because their
                                    // numbers must match; clearing one alone would be the fault of
                                    // the WonderTemplatesShort case.
                                    j["wonderPositions"] = engine::Json::array();
                                    j["wonderTemplates"] = engine::Json::array();
                                    // With the wonders gone, a quest of this kind does not count
                                    // as a goal either, so nothing is left to win by.
                                    j["mainQuest"]["kind"] = "ExploreQuest";
                                },
                                {"4_giza.json: top", "no goal"}},
                      // Only the challenge's own levelID takes its goal from the week record.
                      LevelCase{"NoGoalWithTheChallengeQuest",
                                [](engine::Json& j) {
                                    j["wonderPositions"] = engine::Json::array();
                                    j["wonderTemplates"] = engine::Json::array();
                                    // The quest kind alone earns no exemption: level 4 is refused
                                    // here just as it is with ExploreQuest.
                                    j["mainQuest"]["kind"] = "ChallengeQuest";
                                },
                                {"4_giza.json: top", "no goal"}},
                      LevelCase{"QuestWithoutItsGoal",
                                [](engine::Json& j) { j["mainQuest"]["kind"] = "GoldQuest"; },
                                {"4_giza.json: mainQuest", "GoldQuest needs its goal"}},
                      LevelCase{"MissingField",
                                [](engine::Json& j) { j.erase("disasterTime"); },
                                {"4_giza.json: disasterTime", "missing"}},
                      LevelCase{"SacredGroundOnTheCamp",
                                [](engine::Json& j) { j["wonderPositions"][0] = j["startingPosition"]; },
                                {"4_giza.json: wonderPositions[0]", "main building"}},
                      LevelCase{"DuplicateLevelId",
                                [](engine::Json& j) { j["levelID"] = 3; },
                                {"4_giza.json: levelID", "already used by", "3_memphis.json"}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// The challenge's goal comes from the week record, so its template may have none of its own.
TEST_F(BrokenLevelTest, TheChallengeTemplateNeedsNoGoalOfItsOwn) {
    // Clears the seven numeric goals in the template and leaves its levelID alone, since that id
    // is what lifts the rule.
    Edit(root / "levels" / "challenge.json", [](engine::Json& j) {
        for (const char* goal :
             {"foodGoal", "villasGoal", "goldGoal", "faithGoal", "woodGoal", "stoneGoal", "popGoal"})
            j[goal] = 0;
    });
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    const LevelContentResult result =
        LoadLevelContent(root / "levels", *s.tiles.catalogue, *s.settings.settings, &s.localization);
    // The streamed message is evaluated only when the expectation fails, so errors[0] is not read
    // from an empty list.
    EXPECT_TRUE(result.errors.empty()) << result.errors[0];
    // All ten levels, one more than in the broken cases, so the challenge was loaded and not
    // silently dropped.
    ASSERT_EQ(result.levels.size(), 10u);
    // Searched by its levelID of -1, so the test does not rely on the order in which the files are
    // loaded.
    const LevelRecord* challenge = nullptr;
    for (const LevelRecord& l : result.levels)
        if (l.data.levelID == -1) challenge = &l;
    EXPECT_NE(challenge, nullptr);
}

// The week record overwrites every goal but the villas: a villas goal in the template would win any week.
TEST_F(BrokenLevelTest, TheShippedChallengeHasNoVillasGoal) {
    const Shipped& s = Shipped::Get();
    ASSERT_TRUE(s.settings) << s.settings.error;
    // Loads this single file, with no edit made to it, so the check is on the content as it ships.
    const LevelFileResult challenge = LoadLevelFile(root / "levels" / "challenge.json", *s.tiles.catalogue,
                                                    *s.settings.settings, &s.localization);
    // Asserted because the level is dereferenced on the next line.
    ASSERT_TRUE(challenge) << challenge.error;
    EXPECT_EQ(challenge.level->data.villasGoal, 0);
}

}  // namespace
}  // namespace kemet
