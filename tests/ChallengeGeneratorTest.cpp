// The week-file tool: how a week's map, goal, counts and disasters are drawn from the settings, that a
// seed repeats a run byte for byte, that settings or options it refuses write nothing, and that the
// shipped week files are its output and load in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/MapValidation.h"
#include "challenge-gen/ChallengeGenCommand.h"
#include "challenge-gen/ChallengeGenerator.h"
#include "challenge-gen/GeneratorSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "model/ChallengeMapData.h"
#include "persistence/SaveManager.h"
#include "support/CaseName.h"
#include "support/HelpInReadme.h"
#include "support/TempDir.h"

namespace kemet::challenge_gen {
namespace {

namespace fs = std::filesystem;
using engine::testsupport::ReadDirect;
using engine::testsupport::TempDir;
using engine::testsupport::WriteDirect;

// Checks the week-file tool at two levels: the generator is asked for records directly, and the
// whole command is run in process with its output captured. Small hand-built settings keep the
// expected numbers easy to work out, and one good JSON text is the base from which the failing
// runs each change something. The fixture silences and empties the shared log before a test,
// because several checks count log lines, and gives each test its own temporary folder. Tests that
// use the repository's content folder also depend on the shipped settings, tile templates and week
// files matching the code.
const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";
constexpr uint64_t kShippedSeed = 2027;  // the seed the root README gives for content/streaming

// Settings a run accepts, for the cases to break one entry of.
constexpr const char* kGoodSettings = R"({
  "tileTypes": ["Forest", "Water", "Mountain"],
  "tileRanges": [[10, 20], [5, 10], [5, 10]],
  "popGoalRange": [1, 2], "foodGoalRange": [1, 2], "woodGoalRange": [1, 2],
  "stoneGoalRange": [1, 2], "goldGoalRange": [1, 2], "faithGoalRange": [1, 2],
  "popCountRange": [1, 3], "foodCountRange": [2, 5], "woodCountRange": [2, 5],
  "stoneCountRange": [0, 2], "goldCountRange": [0, 0], "faithCountRange": [0, 0],
  "startYearRange": [20, 31]
})";

// A small map's worth of settings: every goal worth 1000, counts drawn for population only.
GeneratorSettings Settings(std::vector<TileType> kinds, std::vector<DrawRange> ranges) {
    // Count ranges not set below keep the defaults of GeneratorSettings; for stone, a later test
    // expects such a default to give a count of 0.
    GeneratorSettings s;
    s.tileTypes = std::move(kinds);
    s.tileRanges = std::move(ranges);
    // Ranges are half-open, so [1, 2) holds only 1 and a goal comes out as 1 x 1000 whatever the
    // seed. The list holds pointers so that the loop writes into s itself and not into copies.
    for (DrawRange* goal : {&s.popGoalRange, &s.foodGoalRange, &s.woodGoalRange, &s.stoneGoalRange,
                            &s.goldGoalRange, &s.faithGoalRange})
        *goal = {1, 2};
    // [1, 3) draws 1 or 2, which the record carries as a popCount of 10 or 20.
    s.popCountRange = {1, 3};
    // [20, 31) draws 20 to 30, which the record carries as a start year from 2000 to 3000 in steps
    // of 100.
    s.startYearRange = {20, 31};
    return s;
}

// Draws between 10 + 5 + 5 = 20 and 19 + 9 + 9 = 37 tiles, so a week from these settings needs
// padding to reach the 100 cells of the map.
GeneratorSettings SomeOfEach() {
    return Settings({TileType::Forest, TileType::Water, TileType::Mountain}, {{10, 20}, {5, 10}, {5, 10}});
}

int Count(const std::vector<TileType>& tiles, TileType kind) {
    // std::count returns a signed difference type; the cast lets callers compare and add the
    // result as a plain int.
    return static_cast<int>(std::count(tiles.begin(), tiles.end(), kind));
}

// A run of the tool, as its command line sees it.
struct ToolRun {
    int code = 0;
    // The two streams are kept apart so that a test can demand that one of them stays empty.
    std::string out;
    std::string err;
};

// The files a folder holds, by name.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    // directory_iterator throws on a folder that does not exist, so a folder nobody created is
    // reported as holding no files.
    if (!fs::exists(dir)) return names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified. Sorting makes the result comparable with a
    // list, in text order: "10.json" comes before "2.json".
    std::sort(names.begin(), names.end());
    return names;
}

// A run whose settings, options or output fail: the change to good settings, the extra options, the
// exit code and what the one line on stderr says.
struct RunCase {
    const char* name;
    // Edits the parsed good settings in place. It may be null, for cases where the settings stay
    // good and the options are at fault.
    std::function<void(engine::Json&)> change;
    // Appended after a complete set of valid options, so a case can repeat an option already given
    // or leave the last one without its value.
    std::vector<std::string> options;
    int code;
    // Fragments that must all occur in the error line; the rest of its wording is left open.
    std::vector<std::string> said;
};

// GoogleTest finds this overload by the type of its argument and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// One fixture serves both TEST_F and TEST_P. GetParam has a value only in the TEST_P body, so
// helpers shared by both kinds must not call it.
class ChallengeGeneratorTest : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The log outlives a single test. Without this, lines left by an earlier test would be
        // added to the exact counts checked below.
        engine::Log::Clear();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Calls the command's entry function with the arguments alone, without a program name in
    // front, and turns its two streams into strings.
    static ToolRun RunTool(std::vector<std::string> args) {
        std::ostringstream out, err;
        ToolRun r;
        r.code = RunChallengeGen(args, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    // The tool on the shipped settings, into a content folder of its own.
    static ToolRun RunInto(const fs::path& out, uint64_t seed, std::vector<std::string> more = {}) {
        // The folder given to --out is a content folder: the week files land in its "streaming"
        // subfolder. No --settings is passed, which is what makes the tool use the shipped ones.
        std::vector<std::string> args = {"--seed", std::to_string(seed), "--out", out.string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args);
    }

    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files.
    TempDir dir;
};

// ---- one week ---------------------------------------------------------------------------------------

TEST_F(ChallengeGeneratorTest, FewerThanAHundredDrawnTilesArePaddedWithPlain) {
    // Both ranges hold a single value, 10 and 5, so each week draws exactly 15 tiles and needs 85
    // more. That fixes the numbers in the log lines checked at the end.
    ChallengeGenerator generator(Settings({TileType::Forest, TileType::Water}, {{10, 11}, {5, 6}}), 1);
    for (int week = 0; week < 20; ++week) {
        SCOPED_TRACE(week);
        const ChallengeMapData record = generator.NextWeek();
        const std::vector<TileType>& tiles = record.originalTilesMatrix;
        ASSERT_EQ(tiles.size(), 100u);
        // The camp took one of the 100 cells, whichever kind it was.
        EXPECT_EQ(Count(tiles, TileType::Camp), 1);
        const int forest = Count(tiles, TileType::Forest), water = Count(tiles, TileType::Water);
        // 10 were drawn, but the camp may have replaced one of them. The same holds for water,
        // with 5 drawn and at least 4 left.
        EXPECT_GE(forest, 9);
        EXPECT_GE(water, 4);
        // The camp's cell is the hundredth. A tile of another kind on the map would make this sum
        // fall short.
        EXPECT_EQ(forest + water + Count(tiles, TileType::Plain), 99);
    }
    // One line a week over 20 weeks: 10 + 5 = 15 drawn, then 100 - 15 = 85 padded.
    EXPECT_EQ(engine::Log::Count("Number of tiles before final modification - 15"), 20u);
    EXPECT_EQ(engine::Log::Count("Remaining tiles 85"), 20u);
    EXPECT_EQ(engine::Log::Count("Number of tiles after final modification - 100"), 20u);
}

TEST_F(ChallengeGeneratorTest, MoreThanAHundredDrawnTilesAreCutToAHundredOfAShuffledDraw) {
    // 150 + 150 = 300 tiles are drawn for 100 cells, so 200 have to go.
    ChallengeGenerator generator(Settings({TileType::Forest, TileType::Water}, {{150, 151}, {150, 151}}), 1);
    for (int week = 0; week < 20; ++week) {
        SCOPED_TRACE(week);
        const std::vector<TileType> tiles = generator.NextWeek().originalTilesMatrix;
        ASSERT_EQ(tiles.size(), 100u);
        EXPECT_EQ(Count(tiles, TileType::Plain), 0);
        // Shuffled before the cut, so the second kind is not left out.
        EXPECT_GT(Count(tiles, TileType::Forest), 20);
        // An even mix gives about 50 of each kind, so 20 is a wide margin. Cutting an unshuffled
        // list would keep the first 100, all forest, and leave no water.
        EXPECT_GT(Count(tiles, TileType::Water), 20);
    }
    EXPECT_EQ(engine::Log::Count("Number of tiles before final modification - 300"), 20u);
    // The padding line belongs to the other branch; it must not appear when there are too many
    // tiles.
    EXPECT_FALSE(engine::Log::Contains("Remaining tiles"));
    EXPECT_EQ(engine::Log::Count("Number of tiles after final modification - 100"), 20u);
}

TEST_F(ChallengeGeneratorTest, EveryWeekHasOneCampWithItsNeighboursExplored) {
    // The map has only 4 corner cells among 100, so it takes many weeks for the camp to land in
    // one. 300 leaves ample room for the final check that all three positions occurred.
    ChallengeGenerator generator(SomeOfEach(), 3);
    std::set<int> explored;  // how many cells a week explores: 3 in a corner, 4 on an edge, 5 inside
    for (int week = 0; week < 300; ++week) {
        SCOPED_TRACE(week);
        const ChallengeMapData record = generator.NextWeek();
        ASSERT_EQ(Count(record.originalTilesMatrix, TileType::Camp), 1);
        const int camp = static_cast<int>(
            std::find(record.originalTilesMatrix.begin(), record.originalTilesMatrix.end(), TileType::Camp) -
            record.originalTilesMatrix.begin());
        // Cells are stored ten to a line: index 37 gives x = 3 and y = 7, and its neighbours are
        // 27, 47, 36 and 38.
        const int x = camp / 10, y = camp % 10;
        ASSERT_EQ(record.exploredMatrix.size(), 100u);
        int shown = 0;
        for (int i = 0; i < 100; ++i) {
            // Distances are taken per axis, not between indexes. Cells 39 and 40 follow each other
            // in the vector, yet dx is 1 and dy is -9, so they do not count as neighbours.
            const int dx = i / 10 - x, dy = i % 10 - y;
            // The camp itself and the four cells sharing a side with it; diagonal cells stay
            // hidden.
            const bool near =
                (dx == 0 && (dy == 0 || dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
            EXPECT_EQ(record.exploredMatrix[static_cast<std::size_t>(i)], near) << "cell " << i;
            shown += record.exploredMatrix[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        // Each comparison adds 1 per touched side, and each such side takes one neighbour away: 5
        // inside, 5 - 1 = 4 on an edge, 5 - 2 = 3 in a corner.
        const int edges = (x == 0 || x == 9) + (y == 0 || y == 9);
        EXPECT_EQ(shown, 5 - edges);
        explored.insert(shown);
    }
    // Shows that the loop met corners, edges and inner cells; otherwise the border handling could
    // have gone untested.
    EXPECT_EQ(explored, (std::set<int>{3, 4, 5}));
}

TEST_F(ChallengeGeneratorTest, EachWeekHasOneGoalDrawnFromItsOwnRangeInThousands) {
    GeneratorSettings s = SomeOfEach();
    // A range per goal that no other shares, so a goal shows which range it came from.
    s.popGoalRange = {1, 2};
    s.foodGoalRange = {2, 3};
    s.woodGoalRange = {3, 4};
    s.stoneGoalRange = {4, 5};
    s.goldGoalRange = {5, 6};
    // The one range here with two values, 6 and 7. The excluded upper bound shows too: a goal of
    // 8000 would fail.
    s.faithGoalRange = {6, 8};
    ChallengeGenerator generator(s, 5);
    std::set<std::string> chosen;
    for (int week = 0; week < 200; ++week) {
        SCOPED_TRACE(week);
        const ChallengeMapData r = generator.NextWeek();
        // Pairs each goal of the record with the values its own range can give, so a goal drawn
        // from a neighbour's range is caught by its amount.
        const struct {
            const char* name;
            int32_t goal;
            std::set<int32_t> allowed;
        } goals[] = {{"pop", r.popGoal, {1000}},   {"food", r.foodGoal, {2000}},
                     {"wood", r.woodGoal, {3000}}, {"stone", r.stoneGoal, {4000}},
                     {"gold", r.goldGoal, {5000}}, {"faith", r.faithGoal, {6000, 7000}}};
        int set = 0;
        for (const auto& g : goals) {
            // Zero means that this resource is not the week's goal. This is also why goal ranges
            // have to start at 1 or above.
            if (g.goal == 0) continue;
            ++set;
            chosen.insert(g.name);
            EXPECT_TRUE(g.allowed.count(g.goal)) << g.name << "Goal " << g.goal;
        }
        EXPECT_EQ(set, 1);
    }
    // Checking week by week would pass even if the same goal came up each time; the collected
    // names prove that all six can be chosen.
    EXPECT_EQ(chosen, (std::set<std::string>{"pop", "food", "wood", "stone", "gold", "faith"}));
}

TEST_F(ChallengeGeneratorTest, CountsDisastersAndYearsStayInTheirRanges) {
    GeneratorSettings s = SomeOfEach();
    s.popCountRange = {1, 3};
    s.foodCountRange = {2, 5};
    s.woodCountRange = {3, 4};
    // Unlike a goal, a count may start at 0: [0, 2) gives 0 or 1, so the record holds 0 or 10.
    s.stoneCountRange = {0, 2};
    ChallengeGenerator generator(s, 9);
    int fires = 0, floods = 0, plagues = 0;
    constexpr int kWeeksDrawn = 1000;
    for (int week = 0; week < kWeeksDrawn; ++week) {
        SCOPED_TRACE(week);
        const ChallengeMapData r = generator.NextWeek();
        EXPECT_TRUE(r.popCount == 10 || r.popCount == 20) << r.popCount;
        // [2, 5) draws 2, 3 or 4, scaled by ten to 20, 30 or 40. The remainder check rules out
        // values in between.
        EXPECT_TRUE(r.foodCount >= 20 && r.foodCount <= 40 && r.foodCount % 10 == 0) << r.foodCount;
        EXPECT_EQ(r.woodCount, 30);
        EXPECT_TRUE(r.stoneCount == 0 || r.stoneCount == 10) << r.stoneCount;
        EXPECT_TRUE(r.startYear >= 2000 && r.startYear <= 3000 && r.startYear % 100 == 0) << r.startYear;
        // The three amounts are drawn and stay between 2 and 4 in each week, also when the
        // disaster they belong to is switched off.
        for (int32_t count : {r.initialFireCount, r.initialFloodCount, r.initialPlagueCount})
            EXPECT_TRUE(count >= 2 && count <= 4) << count;
        // Adds up the weeks in which each disaster is on, to compare its frequency with the
        // expected share after the loop.
        fires += r.fire;
        floods += r.flood;
        plagues += r.plague;
    }
    // On from a fraction of 0.3 up: seven weeks in ten (700 +- 14.5 of 1000).
    for (int on : {fires, floods, plagues}) {
        // The limits lie 80 away from the expected 700, about five and a half standard deviations,
        // so a correct generator stays inside whichever seed is picked.
        EXPECT_GT(on, 620);
        EXPECT_LT(on, 780);
    }
}

TEST_F(ChallengeGeneratorTest, CountsNotDrawnKeepTheirValueWhateverTheirLowerBound) {
    GeneratorSettings s = SomeOfEach();
    // An upper bound of 0 or below marks a count as not drawn, so the lower bound of 5 does not
    // matter and the range is not refused as upside down. Compare [5, 2) among the refused cases,
    // whose upper bound is positive.
    s.goldCountRange = {5, 0};
    s.faithCountRange = {3, -2};
    ChallengeGenerator generator(s, 11);
    std::set<int32_t> pops;
    // As many weeks as a full run writes, all from one generator, so a value leaking from one week
    // into the next would show.
    for (int week = 0; week < 54; ++week) {
        SCOPED_TRACE(week);
        const ChallengeMapData r = generator.NextWeek();
        EXPECT_EQ(r.goldCount, 0);
        EXPECT_EQ(r.faithCount, 0);
        EXPECT_EQ(r.stoneCount, 0);
        pops.insert(r.popCount);
    }
    EXPECT_EQ(pops, (std::set<int32_t>{10, 20}));  // drawn anew each week
}

TEST_F(ChallengeGeneratorTest, RefusedSettingsCannotMakeAGenerator) {
    GeneratorSettings s = SomeOfEach();
    // Camp gets a range of its own on the next line, so both lists stay equally long and the
    // refusal can only be about the kind, not about a mismatch in length.
    s.tileTypes.push_back(TileType::Camp);
    s.tileRanges.push_back({1, 2});
    EXPECT_THROW(ChallengeGenerator(s, 1), std::invalid_argument);
}

// ---- the tool ---------------------------------------------------------------------------------------

TEST_F(ChallengeGeneratorTest, OneSeedGivesTheSameFilesByteForByteAnotherSeedOthers) {
    // The tile templates come from the shipped content and are handed to each run; the assertion
    // stops the test with the loader's reason if they cannot be read.
    const TileTemplates templates = LoadTileTemplates(kContent / "tiles");
    ASSERT_TRUE(templates) << templates.error;
    // Three file systems in memory: a and b take the same seed, c takes the next one.
    engine::MemoryFileSystem a, b, c;
    EXPECT_EQ(GenerateWeekFiles(SomeOfEach(), 7, templates.dictionary, a).written, kWeeks);
    EXPECT_EQ(GenerateWeekFiles(SomeOfEach(), 7, templates.dictionary, b).written, kWeeks);
    EXPECT_EQ(GenerateWeekFiles(SomeOfEach(), 8, templates.dictionary, c).written, kWeeks);
    int differing = 0;
    for (int week = 0; week < kWeeks; ++week) {
        const std::string name = std::to_string(week) + ".json";
        const std::optional<std::string> text = a.ReadText(name);
        // Without this check, a file missing from both a and b would compare equal and pass.
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_EQ(text, b.ReadText(name)) << name;
        // Counts the weeks on which the two seeds disagree. The comparison is between optionals,
        // and the written counts above already demand a full set for c.
        differing += text != c.ReadText(name);
    }
    // Not one week may coincide, so the seed has to affect the whole run and not just its
    // beginning.
    EXPECT_EQ(differing, kWeeks);
}

TEST_F(ChallengeGeneratorTest, QuietButForTheSummaryUnlessVerbose) {
    const ToolRun quiet = RunInto(dir.Path() / "quiet", 7);
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    // The whole output is compared, so a single extra line on stdout fails the test.
    EXPECT_EQ(quiet.out,
              "wrote 54 week files to " + (dir.Path() / "quiet" / "streaming").string() + " (seed 7)\n");
    // The log keeps every line either way: three tile lines a week and the record's text.
    EXPECT_EQ(engine::Log::Count("Number of tiles after final modification - 100"), 54u);

    // The quiet run logged its lines as well. Unless they are dropped, the text rebuilt from the
    // log below would hold two runs and never match.
    engine::Log::Clear();
    const ToolRun verbose = RunInto(dir.Path() / "verbose", 7, {"--verbose"});
    EXPECT_EQ(verbose.code, 0);
    EXPECT_EQ(verbose.err, "");
    // Verbose output must be the log, line by line and in order, followed by the same summary as
    // the quiet run.
    std::string logged;
    for (const std::string& line : engine::Log::Lines())
        logged += line + "\n";
    EXPECT_EQ(verbose.out, logged + "wrote 54 week files to " +
                               (dir.Path() / "verbose" / "streaming").string() + " (seed 7)\n");
    // Week files are numbered from 0, so 53 is the last of the 54. Its text has to appear in the
    // output exactly as it stands in the file.
    EXPECT_NE(verbose.out.find(ReadDirect(dir.Path() / "verbose" / "streaming" / "53.json") + "\n"),
              std::string::npos);
}

// Shared body of the three groups of cases below. It writes the changed settings to a file, runs
// the tool on them with the case's options and checks exit code, streams and output folder.
TEST_P(ChallengeGeneratorTest, AFailedRunWritesNothingAndSaysWhyOnOneLine) {
    const RunCase& c = GetParam();
    engine::Json settings = engine::Json::parse(kGoodSettings);
    // Option cases carry no change, and calling an empty std::function would throw.
    if (c.change) c.change(settings);
    const fs::path file = dir.Path() / "generator.json";
    WriteDirect(file, settings.dump(2));
    // A week file from before stays as it was.
    const fs::path streaming = dir.Path() / "content" / "streaming";
    // The content is not valid JSON on purpose: it only has to come back unchanged, which shows
    // that the tool neither replaced nor emptied it.
    WriteDirect(streaming / "3.json", "last year's");
    // These options are complete by themselves. The case's own follow them, so "--seed -4" arrives
    // as a second --seed after a valid one, and a trailing "--out" has nothing behind it.
    std::vector<std::string> args = {"--seed",      "1",     "--settings",
                                     file.string(), "--out", (dir.Path() / "content").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    // Exactly one line break: the message must not be empty and must not spread over several
    // lines.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with the tool's name.
    EXPECT_EQ(r.err.rfind("kemet-challenge-gen: ", 0), 0u) << r.err;
    for (const std::string& part : c.said)
        EXPECT_NE(r.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << r.err;
    // The folder may hold nothing new either, so a run that fails partway must not leave some of
    // its weeks behind.
    EXPECT_EQ(FileNames(streaming), std::vector<std::string>{"3.json"});
    EXPECT_EQ(ReadDirect(streaming / "3.json"), "last year's");
}

// Settings of the right shape whose values are not acceptable. In the last case Flood is a known
// kind and passes the checks on the settings; the run is refused only once a resulting week is
// held against the game's rules, and still nothing may be written.
INSTANTIATE_TEST_SUITE_P(
    Refused, ChallengeGeneratorTest,
    ::testing::Values(RunCase{"a goal range from 0",
                              [](engine::Json& j) {
                                  // The range could draw 0, and a goal of 0 reads as no goal at
                                  // all, so a lower bound of 0 is refused even though the upper
                                  // one is fine.
                                  j["stoneGoalRange"] = {0, 2};
                              },
                              {},
                              kExitRefused,
                              {"generator.json: stoneGoalRange: [0, 2): starts at 0", "nothing written"}},
                      RunCase{"a goal range below 0",
                              [](engine::Json& j) {
                                  j["faithGoalRange"] = {-1, 1};
                              },
                              {},
                              kExitRefused,
                              {"faithGoalRange: [-1, 1): starts at -1"}},
                      RunCase{"Camp among the kinds",
                              [](engine::Json& j) { j["tileTypes"][2] = "Camp"; },
                              {},
                              kExitRefused,
                              {"generator.json: tileTypes[2]: Camp is never drawn"}},
                      RunCase{"None among the kinds",
                              [](engine::Json& j) { j["tileTypes"][0] = "None"; },
                              {},
                              kExitRefused,
                              {"generator.json: tileTypes[0]: None names no tile"}},
                      RunCase{"a tile range upside down",
                              [](engine::Json& j) {
                                  // Entry 1 belongs to Water. The message must name the index,
                                  // since the ranges are tied to their kinds by position alone.
                                  j["tileRanges"][1] = {9, 4};
                              },
                              {},
                              kExitRefused,
                              {"tileRanges[1]: [9, 4): the upper bound is below the lower bound"}},
                      RunCase{"a count range upside down",
                              [](engine::Json& j) {
                                  // The upper bound is above 0, so this count would be drawn and
                                  // the order of its bounds matters.
                                  j["foodCountRange"] = {5, 2};
                              },
                              {},
                              kExitRefused,
                              {"foodCountRange: [5, 2): the upper bound is below the lower bound"}},
                      RunCase{"a year range upside down",
                              [](engine::Json& j) {
                                  j["startYearRange"] = {30, 20};
                              },
                              {},
                              kExitRefused,
                              {"startYearRange: [30, 20): the upper bound is below the lower bound"}},
                      RunCase{"a tile kind without a range",
                              [](engine::Json& j) { j["tileTypes"].push_back("Forest"); },
                              {},
                              kExitRefused,
                              {"tileRanges: 3 ranges for 4 tileTypes"}},
                      RunCase{"a range without a tile kind",
                              [](engine::Json& j) {
                                  // Adds one entry, the pair [1, 2], which makes four ranges for
                                  // three kinds. The opposite mismatch is the case before this
                                  // one.
                                  j["tileRanges"].push_back({1, 2});
                              },
                              {},
                              kExitRefused,
                              {"tileRanges: 4 ranges for 3 tileTypes"}},
                      RunCase{"a week the game would refuse",
                              [](engine::Json& j) { j["tileTypes"][0] = "Flood"; },
                              {},
                              kExitRefused,
                              {"would be refused by the game", "a flood with no ground", "nothing written"}}),
    test::CaseName<RunCase>);

// Settings that cannot be read as the expected structure: wrong keys, wrong types, unknown names.
// They end with the same exit code as refused values, and the message gives the field, with its
// index where there is one.
INSTANTIATE_TEST_SUITE_P(
    BadSettings, ChallengeGeneratorTest,
    ::testing::Values(RunCase{"an unknown key",
                              [](engine::Json& j) {
                                  // A key the tool does not know is an error and is not skipped,
                                  // so a misspelt name cannot quietly leave a setting out.
                                  j["villasGoalRange"] = {1, 2};
                              },
                              {},
                              kExitRefused,
                              {"generator.json: villasGoalRange: unknown field"}},
                      RunCase{"a missing key",
                              [](engine::Json& j) { j.erase("goldCountRange"); },
                              {},
                              kExitRefused,
                              {"generator.json: goldCountRange: missing"}},
                      RunCase{"a range of three numbers",
                              [](engine::Json& j) {
                                  j["popCountRange"] = {1, 2, 3};
                              },
                              {},
                              kExitRefused,
                              {"generator.json: popCountRange: expected a range [x, y]"}},
                      RunCase{"a range of text",
                              [](engine::Json& j) {
                                  // The length is right but the entries are strings; numbers
                                  // written as text are not converted.
                                  j["tileRanges"][2] = {"1", "2"};
                              },
                              {},
                              kExitRefused,
                              {"generator.json: tileRanges[2]: expected a range [x, y]"}},
                      RunCase{"an unknown tile kind",
                              [](engine::Json& j) { j["tileTypes"][1] = "Desert"; },
                              {},
                              kExitRefused,
                              {"generator.json: tileTypes[1]: unknown tile kind \"Desert\""}},
                      RunCase{"not an object",
                              [](engine::Json& j) { j = engine::Json::array(); },
                              {},
                              kExitRefused,
                              {"generator.json: expected a JSON object"}}),
    test::CaseName<RunCase>);

// The settings stay good here, so the failure comes from the command line alone and has an exit
// code of its own.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, ChallengeGeneratorTest,
    ::testing::Values(
        RunCase{"an unknown option",
                nullptr,
                {"--weeks", "3"},
                kExitBadOptions,
                {"unknown option \"--weeks\"", "--help"}},
        RunCase{"a seed that is no number",
                nullptr,
                {"--seed", "-4"},
                kExitBadOptions,
                {"--seed needs a non-negative whole number, got \"-4\""}},
        RunCase{"an option without its value", nullptr, {"--out"}, kExitBadOptions, {"--out needs a value"}}),
    test::CaseName<RunCase>);

// It has its own suite name because GoogleTest does not allow TEST and TEST_F to share one, and
// this check needs no fixture.
TEST(ChallengeGeneratorHelpTest, TheReadmeNamesEveryOptionOfTheHelp) {
    namespace ts = kemet::testsupport;
    const std::string text =
        ts::MarkdownSection(fs::path(KEMET_SOURCE_DIR) / "README.md", "### Weekly challenge files");
    // Without the section's text the comparison below would be pointless, so the test stops here
    // if the heading is not found.
    ASSERT_NE(text, "");
    // Pins the number of options recognised in the help. If none were found, the next check would
    // have nothing to look for and would pass.
    EXPECT_EQ(ts::OptionsInHelp(UsageText()).size(), 5u);
    EXPECT_EQ(ts::UnnamedOptions(UsageText(), text), std::vector<std::string>{});
}

// ---- the shipped files ------------------------------------------------------------------------------

TEST_F(ChallengeGeneratorTest, TheShippedWeekFilesLoadInTheGame) {
    const fs::path streaming = kContent / "streaming";
    std::vector<std::string> expected;
    for (int week = 0; week < kWeeks; ++week)
        expected.push_back(std::to_string(week) + ".json");
    // Text order again, to match FileNames: "10.json" sorts before "2.json".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(streaming), expected);

    const TileTemplates templates = LoadTileTemplates(kContent / "tiles");
    ASSERT_TRUE(templates) << templates.error;
    // The game's own reading: its file access on the streaming folder, the save manager's record.
    engine::DiskFileSystem files(dir.Path(), streaming);
    // Declared after the file system it is about to point to, so it is destroyed first and does
    // not outlive it.
    engine::Engine e;
    e.services.files = &files;
    SaveManager* saves = nullptr;
    // The component is created inside Build, and the pointer is carried out through the captured
    // variable.
    e.Build([&] { saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>(); });
    // Points into the templates loaded above, which therefore have to stay alive for the whole
    // loop.
    saves->tileTemplates = &templates.dictionary;
    for (int week = 0; week < kWeeks; ++week) {
        SCOPED_TRACE(week);
        std::string error;
        const std::optional<std::string> text = files.ReadText(saves->WeekFilePath(week), &error);
        ASSERT_TRUE(text.has_value()) << error;
        // LoadChallengeTemplate is given only the week number, so the text of that week has to be
        // in place before the call.
        saves->jsonChallengeTemplate = *text;
        const std::optional<ChallengeMapData> record = saves->LoadChallengeTemplate(week);
        // A refused record comes back empty, and the last log line serves as the explanation.
        ASSERT_TRUE(record.has_value()) << engine::Log::Lines().back();
        // An empty string means the validation has no objection; otherwise the text says what is
        // wrong.
        EXPECT_EQ(ValidateChallengeData(*record, kSide, templates.dictionary), "");
    }
}

TEST_F(ChallengeGeneratorTest, TheShippedWeekFilesAreTheToolsOutputForTheReadmeSeed) {
    const ToolRun r = RunInto(dir.Path(), kShippedSeed);
    // Stops before the comparison, because after a failed run each of the files would be reported
    // as different.
    ASSERT_EQ(r.code, 0) << r.err;
    for (int week = 0; week < kWeeks; ++week) {
        const std::string name = std::to_string(week) + ".json";
        // Compared byte for byte, so a change to the shipped settings, the order of the draws or
        // the JSON layout fails here until the shipped files are generated anew with the same
        // seed.
        EXPECT_EQ(ReadDirect(dir.Path() / "streaming" / name), ReadDirect(kContent / "streaming" / name))
            << name << " differs from `kemet-challenge-gen --seed " << kShippedSeed << "`";
    }
}

}  // namespace
}  // namespace kemet::challenge_gen
