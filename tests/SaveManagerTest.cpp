// The two save files: what a save holds, where it goes, how a played map comes back, and what happens
// to files that are missing, broken or half-written.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "persistence/SaveManager.h"
#include "support/BoardFixture.h"
#include "support/SaveScene.h"

using namespace kemet;
using engine::Log;
using kemet::test::SaveScene;
namespace fs = std::filesystem;

namespace {

// Owns one fresh folder on the real disk for a test. The tests declare it before the
// DiskFileSystem that works in it, so it is destroyed after that and takes the whole tree with it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kemet-saves-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer with the X's at its
        // end. The pointer it returns lies inside pattern, which is why the name is copied into
        // path_ before pattern goes out of scope.
        const char* made = ::mkdtemp(pattern.data());
        // A constructor cannot use ASSERT_*, which returns from its function, so a failure is
        // thrown and gtest reports it as a failed test.
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = made;
        fs::create_directories(path_ / "data");
        fs::create_directories(path_ / "streaming");
    }
    ~TempDir() {
        // With an error_code remove_all reports failure instead of throwing a filesystem_error; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path Data() const { return path_ / "data"; }
    fs::path Streaming() const { return path_ / "streaming"; }

  private:
    fs::path path_;
};

// Reads the file directly, not through the IFileSystem being tested, so the comparison is with
// what really lies on disk. A file that cannot be opened gives an empty string.
std::string ReadDisk(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 4 x 4 map after some play: plain terrain cells, a camp standing on itself, a farm and a house
// over plains, explored cells, a fire, a plague and production timers part way through.
void PlayMap(SaveScene& s) {
    // Indexed [x][y], so each row written here is one x: the Water at [0][2] is cell (0, 2). The
    // table is not symmetrical, so a save with its axes swapped would show. It is static so that
    // the lambda below can use it without a capture.
    static const TileType kTerrain[4][4] = {
        {TileType::Plain, TileType::Forest, TileType::Water, TileType::Mountain},
        {TileType::Plain, TileType::Plain, TileType::Meadow, TileType::Forest},
        {TileType::Orchad, TileType::Plain, TileType::Plain, TileType::Water},
        {TileType::Mountain, TileType::Forest, TileType::Plain, TileType::Plain}};
    s.FillMap([](int32_t x, int32_t y) { return kTerrain[x][y]; });
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 2}, {2, 2}, {2, 0}})
        s.Explore(x, y);

    // The camp's originalTile points back at the camp itself, so a save finds the kind Camp both
    // as the building and as the tile under it, at index 1 * 4 + 1 = 5.
    engine::Object* camp = s.mapManager->SwapTile(1, 1, s.content[TileType::Camp], false, true);
    MapManager::TileOf(camp)->originalTile = camp;
    // The farm and the house replace cells that are Plain in kTerrain, and that plain is what the
    // save must name as the tile under them.
    s.mapManager->SwapTile(2, 1, s.content[TileType::Farm], false, true);
    s.mapManager->SwapTile(3, 2, s.content[TileType::House], false, true);

    // These timers, like the clock's 123.25, are exact in binary, so the checks can compare floats
    // with EXPECT_EQ even after a trip through text.
    s.At(2, 1)->actionTimer = 2.5f;
    s.At(3, 0)->actionTimer = 0.75f;
    s.At(0, 1)->actionTimer = 1.125f;
    s.At(1, 0)->isOnFire = true;
    s.At(3, 2)->isPlagued = true;

    s.clock->timeCyclesCount = 40;
    s.clock->years = 1200;
    s.clock->months = 4;
    s.clock->seconds = 123.25f;
    // The six counts all differ, so two fields swapped in saving or loading cannot go unnoticed.
    s.stats->population = 5;
    s.stats->food = 6;
    s.stats->wood = 7;
    s.stats->stone = 8;
    s.stats->gold = 9;
    s.stats->faith = 10;
}

// Turns a matrix index back into its cell for failure messages. The index is x * side + y, so on a
// side of 4 index 9 is 9 / 4 = 2 and 9 % 4 = 1, cell (2, 1).
std::string Where(int32_t side, size_t i) {
    return "cell (" + std::to_string(i / static_cast<size_t>(side)) + ", " +
           std::to_string(i % static_cast<size_t>(side)) + ")";
}

// The clock and the counts of a save against the live scene.
void ExpectClockAndCounts(const SaveData& save, const SaveScene& s) {
    // The comparison is exact, seconds included, so it has to be made before further play moves
    // the live values on.
    EXPECT_EQ(save.timeCyclesCount, s.clock->timeCyclesCount);
    EXPECT_EQ(save.years, s.clock->years);
    EXPECT_EQ(save.months, s.clock->months);
    EXPECT_EQ(save.seconds, s.clock->seconds);
    EXPECT_EQ(save.popCount, s.stats->population);
    EXPECT_EQ(save.foodCount, s.stats->food);
    EXPECT_EQ(save.woodCount, s.stats->wood);
    EXPECT_EQ(save.stoneCount, s.stats->stone);
    EXPECT_EQ(save.goldCount, s.stats->gold);
    EXPECT_EQ(save.faithCount, s.stats->faith);
}

// Compares only the level, the campaign and the matrices. Clock, counts and date are left out
// because RoundTrip takes its second save after a little more play, when they may have moved on.
void ExpectSameMap(const SaveData& a, const SaveData& b, int32_t side) {
    EXPECT_EQ(a.levelID, b.levelID);
    EXPECT_EQ(a.campaignName, b.campaignName);
    const size_t cells = static_cast<size_t>(side * side);
    ASSERT_EQ(a.buildingsMatrix.size(), cells);
    // All the matrices of both records are measured before the loop indexes them; a failed ASSERT
    // leaves this function, so a short matrix is reported and not read past its end.
    for (const SaveData* s : {&a, &b}) {
        ASSERT_EQ(s->originalTilesMatrix.size(), cells);
        ASSERT_EQ(s->buildingsMatrix.size(), cells);
        ASSERT_EQ(s->exploredMatrix.size(), cells);
        ASSERT_EQ(s->fireMatrix.size(), cells);
        ASSERT_EQ(s->plagueMatrix.size(), cells);
        ASSERT_EQ(s->timesMatrix.size(), cells);
    }
    for (size_t i = 0; i < cells; ++i) {
        EXPECT_EQ(a.originalTilesMatrix[i], b.originalTilesMatrix[i]) << Where(side, i);
        EXPECT_EQ(a.buildingsMatrix[i], b.buildingsMatrix[i]) << Where(side, i);
        EXPECT_EQ(a.exploredMatrix[i], b.exploredMatrix[i]) << Where(side, i);
        EXPECT_EQ(a.fireMatrix[i], b.fireMatrix[i]) << Where(side, i);
        EXPECT_EQ(a.plagueMatrix[i], b.plagueMatrix[i]) << Where(side, i);
        EXPECT_EQ(a.timesMatrix[i], b.timesMatrix[i]) << Where(side, i);
    }
}

// The save as the map stands, cell by cell from the live tiles.
void ExpectMatchesMap(const SaveData& save, const SaveScene& s) {
    // The map is taken as square, with its width as the side. The expected values come from the
    // live tiles and not from PlayMap's numbers, so the check also serves a scene that was
    // restored from a save.
    const int32_t side = s.mapManager->width;
    ASSERT_EQ(save.buildingsMatrix.size(), static_cast<size_t>(side * side));
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            // x is the outer step of the scan order: on a side of 4, cell (2, 1) goes to 2 * 4 + 1
            // = 9.
            const size_t i = static_cast<size_t>(x * side + y);
            const SingleTile* t = s.At(x, y);
            // A tile with nothing under it has a null originalTile and must be saved as None.
            // Where there is one, only its kind is compared.
            const SingleTile* under = t->originalTile ? MapManager::TileOf(t->originalTile) : nullptr;
            EXPECT_EQ(save.buildingsMatrix[i], static_cast<TileType>(t->tileID)) << Where(side, i);
            EXPECT_EQ(save.originalTilesMatrix[i],
                      under ? static_cast<TileType>(under->tileID) : TileType::None)
                << Where(side, i);
            EXPECT_EQ(save.exploredMatrix[i], t->isExplored) << Where(side, i);
            EXPECT_EQ(save.fireMatrix[i], t->isOnFire) << Where(side, i);
            EXPECT_EQ(save.plagueMatrix[i], t->isPlagued) << Where(side, i);
            EXPECT_EQ(save.timesMatrix[i], t->actionTimer) << Where(side, i);
        }
    }
}

// A record the stub board accepts: side x side plains, explored, one camp.
SaveData PlainSave(int32_t side, int32_t levelID) {
    // The starting point for the broken and the older saves below: a test changes one thing in it,
    // so that one thing explains the result. levelID has to suit the file it is put in, 0 for the
    // campaign and -1 for the challenge. The stamp savedAt is not set here.
    SaveData s;
    s.levelID = levelID;
    const size_t n = static_cast<size_t>(side * side);
    s.originalTilesMatrix.assign(n, TileType::None);
    s.buildingsMatrix.assign(n, TileType::Plain);
    s.buildingsMatrix[0] = TileType::Camp;
    s.exploredMatrix.assign(n, true);
    s.fireMatrix.assign(n, false);
    s.plagueMatrix.assign(n, false);
    s.timesMatrix.assign(n, 0.0f);
    s.campaignName = "saqqara.name";
    return s;
}

// gtest builds a new fixture for each test, so files and scene start afresh. files is declared
// before scene because the scene is built on it and must be destroyed first.
class SaveManagerTest : public ::testing::Test {
  protected:
    engine::MemoryFileSystem files;
    // A side of 4 makes 16 cells, the size the broken saves are measured against. Tests that build
    // a SaveScene of their own reset this one first, so two scenes are not alive together.
    std::unique_ptr<SaveScene> scene = std::make_unique<SaveScene>(4, files);
    const std::string campaignPath = "/data/campaign_save.json";
    const std::string challengePath = "/data/challenge_save.json";
};

// ---- what a save holds and where it goes ----

TEST_F(SaveManagerTest, ASaveHoldsTheMapInScanOrderWithClockAndCounts) {
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());

    const auto text = files.ReadText(campaignPath);
    ASSERT_TRUE(text.has_value());
    // Parsed straight from the text and not through LoadLevel, so a failure here points at the
    // writing side alone.
    const auto read = engine::FromJson<SaveData>(*text);
    ASSERT_TRUE(read) << read.error;
    const SaveData& save = *read.value;
    ExpectMatchesMap(save, *scene);
    EXPECT_EQ(save.levelID, 0);
    EXPECT_EQ(save.timeCyclesCount, 40);
    EXPECT_EQ(save.years, 1200);
    EXPECT_EQ(save.months, 4);
    EXPECT_EQ(save.seconds, 123.25f);
    EXPECT_EQ((std::vector<int32_t>{save.popCount, save.foodCount, save.woodCount, save.stoneCount,
                                    save.goldCount, save.faithCount}),
              (std::vector<int32_t>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(save.date, "12/22/2026 10:00:00 AM");
    EXPECT_EQ(save.campaignName, "saqqara.name");

    // No underlying tile: 0 under the kind; the camp on itself: the same kind twice; a farm over a plain.
    EXPECT_EQ(save.originalTilesMatrix[0 * 4 + 2], TileType::None);
    EXPECT_EQ(save.buildingsMatrix[0 * 4 + 2], TileType::Water);
    EXPECT_EQ(save.originalTilesMatrix[1 * 4 + 1], TileType::Camp);
    EXPECT_EQ(save.buildingsMatrix[1 * 4 + 1], TileType::Camp);
    EXPECT_EQ(save.originalTilesMatrix[2 * 4 + 1], TileType::Plain);
    EXPECT_EQ(save.buildingsMatrix[2 * 4 + 1], TileType::Farm);

    // The record's keys in order, on one line, and the same text in the log.
    EXPECT_EQ(text->find('\n'), std::string::npos);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with these keys in this order.
    EXPECT_EQ(text->rfind("{\"levelID\":0,\"timeCyclesCount\":40,\"years\":1200,\"months\":4,", 0), 0u);
    EXPECT_TRUE(Log::Contains(*text));
}

TEST_F(SaveManagerTest, TheFileIsChosenByLevelId) {
    struct Case {
        int32_t levelID;
        bool challenge;
    };
    scene.reset();
    // -1 and 0 lie on either side of the choice: the weekly challenge has -1, and campaign levels
    // count from 0.
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{8, false}}) {
        SCOPED_TRACE(c.levelID);
        // Each case has its own file system, so a file left by an earlier case cannot pass for one
        // written now.
        engine::MemoryFileSystem caseFiles;
        SaveScene s(4, caseFiles);
        PlayMap(s);
        s.level->levelID = c.levelID;
        ASSERT_TRUE(s.saves->SaveLevel());
        EXPECT_EQ(caseFiles.Exists(challengePath), c.challenge);
        EXPECT_EQ(caseFiles.Exists(campaignPath), !c.challenge);
        // The -1 case runs first, so the later cases pass only if its line is gone from the log by
        // the time they look.
        EXPECT_EQ(Log::Contains("Challenge saved"), c.challenge);
        // The argument picks the file asked about: true the campaign's, false the challenge's.
        EXPECT_EQ(s.saves->CampaignSaveExist(false), c.challenge);
        EXPECT_EQ(s.saves->CampaignSaveExist(true), !c.challenge);
    }
}

TEST_F(SaveManagerTest, SavingAgainReplacesTheFileAndTheTwoSavesNeverShareOne) {
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());
    // The campaign was saved with food 6; now the challenge is saved with 77 and the campaign
    // again with 88. Reading 88 shows the campaign file was replaced, and 77 that the second
    // campaign save left the challenge file alone.
    scene->level->levelID = -1;
    scene->stats->food = 77;
    ASSERT_TRUE(scene->saves->SaveLevel());
    scene->level->levelID = 0;
    scene->stats->food = 88;
    ASSERT_TRUE(scene->saves->SaveLevel());

    EXPECT_EQ(scene->saves->LoadLevel(true)->foodCount, 88);
    EXPECT_EQ(scene->saves->LoadLevel(false)->foodCount, 77);
}

TEST_F(SaveManagerTest, PathsLieInTheDataFolderAndAreLogged) {
    EXPECT_EQ(scene->saves->savesDirectory, "/data");
    EXPECT_EQ(scene->saves->CampaignSaveFilePath(true), campaignPath);
    EXPECT_EQ(scene->saves->CampaignSaveFilePath(false), challengePath);
    EXPECT_EQ(Log::Count("Path to save file returned - /data/campaign_save.json"), 1u);
    EXPECT_EQ(Log::Count("Path to save file returned - /data/challenge_save.json"), 1u);
}

TEST_F(SaveManagerTest, NothingIsWrittenWhenPartOfTheGameIsMissing) {
    // A cell without a tile: the map is not fully built.
    scene->mapManager->CreateGrids();
    // The save stops at the first empty cell in scan order, which is why the message names (0, 0).
    EXPECT_FALSE(scene->saves->SaveLevel());
    EXPECT_TRUE(Log::Contains("Game not saved: cell (0, 0) holds no tile"));
    // The cells are still empty, yet the message is now about the level, so the level has to be
    // checked before the cells.
    scene->transfer->currentLevelTemplate = nullptr;
    EXPECT_FALSE(scene->saves->SaveLevel());
    EXPECT_TRUE(Log::Contains("Game not saved: no level is in play"));
    // Zero writes over both attempts: the checks come before the file system is touched, so an
    // existing save would not be at risk.
    EXPECT_EQ(files.WriteCount(), 0);
}

TEST_F(SaveManagerTest, TheSaveIndicatorSlidesInStaysAndSlidesBack) {
    PlayMap(*scene);
    scene->startUp->enabled = false;  // the map stays as laid out
    engine::Object* marker = scene->engine.CreateObject("SaveIndicator");
    marker->transform.localPosition.x = 62;
    scene->saves->saveIndicator = marker;
    ASSERT_TRUE(scene->saves->SaveLevel());
    // The marker must be 12.5 to the left of its 62 by 0.5 s, still be there at 1.9 s and be back
    // at 62 by 2.5 s.
    scene->engine.Advance(0.5);
    EXPECT_FLOAT_EQ(marker->transform.localPosition.x, 49.5f);
    scene->engine.Advance(1.4);
    EXPECT_FLOAT_EQ(marker->transform.localPosition.x, 49.5f);
    scene->engine.Advance(0.6);
    EXPECT_FLOAT_EQ(marker->transform.localPosition.x, 62.0f);
}

// ---- a played map comes back ----

void RoundTrip(engine::IFileSystem& files) {
    // Takes the interface, so the same trip runs in memory and on disk. The first scene saves and
    // is dropped, the second starts from that save and saves again, and the two records must agree
    // with each other and with the live map.
    auto first = std::make_unique<SaveScene>(4, files);
    PlayMap(*first);
    ASSERT_TRUE(first->saves->SaveLevel());
    std::optional<SaveData> saved = first->saves->LoadLevel(true);
    ASSERT_TRUE(saved.has_value());
    ExpectMatchesMap(*saved, *first);
    first.reset();

    // A new game scene resumes the save the way continuing from the load panel does.
    auto second = std::make_unique<SaveScene>(4, files);
    // The scene gets a copy of its own, so whatever it does while restoring, saved stays as it was
    // read for the comparison at the end.
    second->transfer->savedGame = std::make_shared<SaveData>(*saved);
    second->Step();
    ASSERT_TRUE(Log::Contains("Saved Game found, map loaded"));
    // The clock and the counts are back at once; the restored plague starts taking people after.
    ExpectClockAndCounts(*saved, *second);
    second->engine.Advance(0.25);  // the finishing routines: buildings, fires, plagues

    ASSERT_TRUE(second->saves->SaveLevel());
    std::optional<SaveData> again = second->saves->LoadLevel(true);
    ASSERT_TRUE(again.has_value());
    ExpectSameMap(*saved, *again, 4);
    ExpectMatchesMap(*again, *second);
}

TEST_F(SaveManagerTest, APlayedMapComesBackCellByCellInMemory) {
    scene.reset();
    RoundTrip(files);
}

TEST_F(SaveManagerTest, APlayedMapComesBackCellByCellOnDisk) {
    scene.reset();
    TempDir dir;
    engine::DiskFileSystem disk(dir.Data(), dir.Streaming());
    RoundTrip(disk);
    // The path the save manager knows as /data/campaign_save.json lands in the folder given to
    // DiskFileSystem as its data folder.
    EXPECT_TRUE(fs::exists(dir.Data() / "campaign_save.json"));
    // A write goes to the .tmp file first and is then renamed, so nothing may be left under that
    // name after a good save.
    EXPECT_FALSE(fs::exists(dir.Data() / "campaign_save.json.tmp"));
}

TEST_F(SaveManagerTest, TheClockSavesAtEveryNewYear) {
    PlayMap(*scene);
    scene->startUp->enabled = false;
    // This connection is what makes the clock save; the test calls SaveLevel nowhere itself.
    ConnectYearlySave(*scene->clock);
    scene->clock->enabled = true;
    scene->clock->months = 10;
    // With timeCycle at 0.01 a single Step turns the month. It is set again before the second Step
    // for the same reason.
    scene->clock->timeCycle = 0.01f;
    scene->Step();  // month 10 -> 11: no save
    EXPECT_EQ(scene->clock->months, 11);
    EXPECT_FALSE(files.Exists(campaignPath));

    scene->clock->timeCycle = 0.01f;
    scene->Step();  // month 11 -> 0 of the next year
    ASSERT_TRUE(files.Exists(campaignPath));
    const std::optional<SaveData> save = scene->saves->LoadLevel(true);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->months, 0);
    // Years count down, so the one after 1200 is 1199. The save holds the clock after the turn:
    // month 0, and 40 + 2 = 42 cycles.
    EXPECT_EQ(save->years, 1199);
    EXPECT_EQ(save->timeCyclesCount, 42);
}

// ---- failures keep the old save and never block the next ----

TEST_F(SaveManagerTest, AFailedWriteKeepsThePreviousSave) {
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());
    const std::string before = *files.ReadText(campaignPath);

    // The changed count makes the new text differ from the old one, so finding the old text again
    // proves the failed save left the file alone.
    scene->stats->food = 999;
    // Only the one next write fails; the save further down goes through without anything being
    // reset.
    files.FailNextWrite("No space left on device");
    EXPECT_FALSE(scene->saves->SaveLevel());
    EXPECT_EQ(*files.ReadText(campaignPath), before);
    EXPECT_TRUE(
        Log::Contains("Game not saved: Cannot write '/data/campaign_save.json': No space left on device"));

    ASSERT_TRUE(scene->saves->SaveLevel());  // the next save goes through
    EXPECT_EQ(scene->saves->LoadLevel(true)->foodCount, 999);
}

TEST_F(SaveManagerTest, AWriteThatNeverReachesTheRenameKeepsThePreviousSaveOnDisk) {
    scene.reset();
    TempDir dir;
    engine::DiskFileSystem disk(dir.Data(), dir.Streaming());
    SaveScene s(4, disk);
    PlayMap(s);
    ASSERT_TRUE(s.saves->SaveLevel());
    const std::string before = ReadDisk(dir.Data() / "campaign_save.json");

    // The temporary file cannot be made, so the write stops before its rename.
    fs::create_directory(dir.Data() / "campaign_save.json.tmp");
    s.stats->food = 999;
    EXPECT_FALSE(s.saves->SaveLevel());
    EXPECT_EQ(ReadDisk(dir.Data() / "campaign_save.json"), before);
    // 6 is the food from PlayMap, so the earlier save can still be loaded while the folder blocks
    // the temporary name.
    EXPECT_EQ(s.saves->LoadLevel(true)->foodCount, 6);
}

TEST_F(SaveManagerTest, ABrokenSaveIsSetAsideAndCountsAsNone) {
    SaveData wrongSize = PlainSave(4, 0);
    // Leaves 15 timers for 16 cells, the numbers the expected message names.
    wrongSize.timesMatrix.pop_back();
    SaveData unknownKind = PlainSave(4, 0);
    unknownKind.buildingsMatrix[3] = static_cast<TileType>(77);
    struct Case {
        const char* what;
        bool campaign;
        std::string text;
        const char* fault;
    };
    // Each fault is a piece of text the log line must contain. The faults run from text that does
    // not parse, through records with wrong contents, to sound records in the wrong file: level 0
    // among the challenges and -1 in the campaign.
    const Case cases[] = {
        {"cut off mid-write", true, engine::ToJson(PlainSave(4, 0)).substr(0, 40), "parse error"},
        {"not JSON", true, "\x01\x02 garbage", "parse error"},
        {"a wrong type", true, R"({"levelID":"zero"})", "levelID"},
        {"a matrix too short", true, engine::ToJson(wrongSize), "timesMatrix has 15 cells instead of 16"},
        {"an unknown kind", true, engine::ToJson(unknownKind), "buildingsMatrix[3]"},
        {"another map size", true, engine::ToJson(PlainSave(3, 0)), "instead of 16"},
        {"a campaign level in the challenge file", false, engine::ToJson(PlainSave(4, 0)),
         "the challenge save holds level 0"},
        {"the challenge in the campaign file", true, engine::ToJson(PlainSave(4, -1)),
         "the campaign save holds the weekly challenge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a line from an earlier one cannot satisfy the search below.
        Log::Clear();
        const std::string path = c.campaign ? campaignPath : challengePath;
        // The earlier cases' saves stay aside under names of their own; this one takes the first name.
        files.Remove(path + ".corrupt");
        ASSERT_TRUE(files.SetFile(path, c.text));

        EXPECT_FALSE(scene->saves->LoadLevel(c.campaign).has_value());
        EXPECT_FALSE(scene->saves->CampaignSaveExist(c.campaign));
        // ReadText gives an optional, so a missing .corrupt file compares unequal and fails here
        // as well.
        EXPECT_EQ(files.ReadText(path + ".corrupt"), c.text);  // nothing lost
        bool logged = false;
        // Path and fault must stand in the same line, so that a player's log tells which file was
        // bad and why.
        for (const std::string& line : Log::Lines())
            logged =
                logged || (line.find(path) != std::string::npos && line.find(c.fault) != std::string::npos);
        EXPECT_TRUE(logged) << "no line names " << path << " and " << c.fault;
    }
    // The next save is not blocked.
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());
    EXPECT_TRUE(scene->saves->LoadLevel(true).has_value());
}

TEST_F(SaveManagerTest, AnUnreadableSaveOnDiskIsSetAside) {
    scene.reset();
    TempDir dir;
    engine::DiskFileSystem disk(dir.Data(), dir.Streaming());
    SaveScene s(4, disk);
    fs::create_directory(dir.Data() / "campaign_save.json");  // there, but no file to read
    EXPECT_FALSE(s.saves->LoadLevel(true).has_value());
    // The folder itself has been moved to the .corrupt name, which frees the path for the save
    // that follows.
    EXPECT_TRUE(fs::exists(dir.Data() / "campaign_save.json.corrupt"));
    EXPECT_TRUE(Log::Contains("it is a folder"));
    PlayMap(s);
    EXPECT_TRUE(s.saves->SaveLevel());
}

TEST_F(SaveManagerTest, AMissingSaveIsNoSaveAndNotSetAside) {
    EXPECT_FALSE(scene->saves->CampaignSaveExist(true));
    EXPECT_FALSE(scene->saves->LoadLevel(true).has_value());
    // A missing file is the normal state before the first save, so it must leave no .corrupt file
    // behind as a broken one does.
    EXPECT_FALSE(files.Exists(campaignPath + ".corrupt"));
}

// ---- removing ----

TEST_F(SaveManagerTest, RemovingDeletesOnlyThatFileAndAMissingOneSilently) {
    // Removing does not depend on the contents, so an empty record is enough.
    ASSERT_TRUE(files.SetFile(campaignPath, "{}"));
    ASSERT_TRUE(files.SetFile(challengePath, "{}"));
    scene->saves->RemoveSave(true);
    EXPECT_FALSE(files.Exists(campaignPath));
    EXPECT_TRUE(files.Exists(challengePath));
    EXPECT_EQ(Log::Count("Save removed."), 1u);

    Log::Clear();
    scene->saves->RemoveSave(true);
    EXPECT_TRUE(Log::Lines().empty());
    // The first call removes the challenge file and the second finds nothing, so exactly one line
    // must follow the clearing of the log.
    scene->saves->RemoveSave(false);
    scene->saves->RemoveSave(false);
    EXPECT_FALSE(files.Exists(challengePath));
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"Save removed."});
}

// ---- the load panel ----

TEST_F(SaveManagerTest, TheDescriptionCountsWholeYearsPlayed) {
    engine::Label years, date, name;
    scene->saves->loadedGameYears = &years;
    scene->saves->loadedGameDate = &date;
    scene->saves->campaignName = &name;
    struct Case {
        int32_t months;
        const char* years;
    };
    // Each case gives timeCyclesCount in months, and only full twelves count: 11 / 12 is 0 and 23
    // / 12 is 1.
    for (const Case c : {Case{0, "0"}, Case{11, "0"}, Case{12, "1"}, Case{23, "1"}, Case{24, "2"}}) {
        SCOPED_TRACE(c.months);
        Log::Clear();
        SaveData save = PlainSave(4, 0);
        save.timeCyclesCount = c.months;
        save.date = "3/4/2026 9:05:00 PM";
        scene->saves->SetSavedGameDescription(save);
        // The fixture's own texts give the same word for each count here, so even 2 reads "2
        // year".
        EXPECT_EQ(years.text, std::string(c.years) + " year");
        EXPECT_EQ(date.text, "3/4/2026 9:05:00 PM");
        // The label shows the translated name, while the log line below keeps the key
        // saqqara.name.
        EXPECT_EQ(name.text, "Saqqara");
        EXPECT_TRUE(Log::Contains(std::string("DESCRIPTION - ") + c.years +
                                  " year 3/4/2026 9:05:00 PM saqqara.name"));
    }
}

// "1 years", "0 years" no more: the year word takes the count's plural form in each language.
TEST_F(SaveManagerTest, TheDescriptionsYearsTakeTheLanguagesPluralForms) {
    engine::Localization shipped;
    ASSERT_TRUE(shipped.LoadDirectory(std::filesystem::path(KEMET_SOURCE_DIR) / "content" / "localization"));
    // The real texts replace the fixture's sheet for this test, since the plural forms are in
    // them.
    scene->engine.services.localization = &shipped;
    engine::Label years;
    scene->saves->loadedGameYears = &years;
    struct Case {
        const char* language;
        int32_t years;
        const char* text;
    };
    // The counts are picked for the form they need: Czech has one for 1, one for 3 and one for 6.
    // Russian 21 goes with 1, but 11 goes with 0.
    const Case cases[] = {
        {"English", 0, "0 years"}, {"English", 1, "1 year"},  {"English", 9, "9 years"},
        {"German", 1, "1 Jahr"},   {"German", 2, "2 Jahre"},  {"Spanish", 1, "1 año"},
        {"Spanish", 0, "0 años"},  {"Czech", 1, "1 rok"},     {"Czech", 3, "3 roky"},
        {"Czech", 6, "6 let"},     {"Russian", 1, "1 год"},   {"Russian", 4, "4 года"},
        {"Russian", 0, "0 лет"},   {"Russian", 11, "11 лет"}, {"Russian", 21, "21 год"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shipped.SetLanguage(c.language));
        SaveData save = PlainSave(4, 0);
        // The five extra months must not round up: 9 years give 9 * 12 + 5 = 113 cycles, which
        // still read as 9.
        save.timeCyclesCount = c.years * 12 + 5;
        scene->saves->SetSavedGameDescription(save);
        EXPECT_EQ(years.text, c.text) << c.language;
    }
    // The label and the shipped texts are locals that end with this test body, before the
    // fixture's scene does, so the scene is given back its own lookup and loses its pointer to the
    // label.
    scene->saves->loadedGameYears = nullptr;
    scene->engine.services.localization = &scene->localization;
}

// ---- the save's date in the player's language ----

// The five languages on the lookup, with a key of their own so the fixture's sheet stays as it is.
void SpeakFiveLanguages(SaveScene& s) {
    ASSERT_TRUE(s.localization.LoadSheetText(
        "key,English,Czech,German,Spanish,Russian\nlanguages.probe,a,b,c,d,e\n", "languages.csv"));
}

TEST_F(SaveManagerTest, TheDateIsWrittenInTheLanguagesCultureWithAStampBeside) {
    SpeakFiveLanguages(*scene);
    ASSERT_TRUE(scene->localization.SetLanguage("Czech"));
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());

    // Read as plain JSON to see the two keys as they are written. The date follows the language,
    // while savedAt has one form whatever the language.
    const engine::Json json = engine::Json::parse(*files.ReadText(campaignPath));
    EXPECT_EQ(json["date"], "22. 12. 2026 10:00:00");
    EXPECT_EQ(json["savedAt"], "2026-12-22T10:00:00");
    EXPECT_EQ(scene->saves->LoadLevel(true)->savedAt, "2026-12-22T10:00:00");
}

TEST_F(SaveManagerTest, ASaveShowsItsDateInTheLanguageReadNow) {
    SpeakFiveLanguages(*scene);
    ASSERT_TRUE(scene->localization.SetLanguage("Czech"));
    PlayMap(*scene);
    ASSERT_TRUE(scene->saves->SaveLevel());
    const std::optional<SaveData> save = scene->saves->LoadLevel(true);
    ASSERT_TRUE(save.has_value());

    engine::Label date;
    scene->saves->loadedGameDate = &date;
    struct Case {
        const char* language;
        const char* shown;
    };
    // The file was written once, in Czech, and is not saved again; only the label's text changes
    // with the language.
    for (const Case c : {Case{"German", "22.12.2026 10:00:00"}, Case{"English", "12/22/2026 10:00:00 AM"},
                         Case{"Spanish", "22/12/2026 10:00:00"}, Case{"Russian", "22.12.2026 10:00:00"},
                         Case{"Czech", "22. 12. 2026 10:00:00"}}) {
        SCOPED_TRACE(c.language);
        Log::Clear();
        ASSERT_TRUE(scene->localization.SetLanguage(c.language));
        scene->saves->SetSavedGameDescription(*save);
        EXPECT_EQ(date.text, c.shown);
        // The log keeps the text the file holds.
        EXPECT_TRUE(Log::Contains("22. 12. 2026 10:00:00 saqqara.name"));
    }
}

TEST_F(SaveManagerTest, AnOlderSavesDateIsShownInTheLanguageReadNow) {
    SpeakFiveLanguages(*scene);
    engine::Label date;
    scene->saves->loadedGameDate = &date;
    // Older saves have no stamp and their date in the en-US form; a date the game never wrote is shown
    // as it stands.
    struct Case {
        const char* language;
        const char* stored;
        const char* shown;
    };
    // The stored form puts the month first, so 1/4/2027 is the fourth of January. German and
    // Russian pad to two digits, Czech and Spanish do not, and 9 PM becomes 21 outside English.
    const Case cases[] = {
        {"Czech", "1/4/2027 10:00:01 AM", "4. 1. 2027 10:00:01"},
        {"German", "1/4/2027 10:00:01 AM", "04.01.2027 10:00:01"},
        {"Spanish", "3/4/2026 9:05:00 PM", "4/3/2026 21:05:00"},
        {"Russian", "3/4/2026 9:05:00 PM", "04.03.2026 21:05:00"},
        {"English", "3/4/2026 9:05:00 PM", "3/4/2026 9:05:00 PM"},
        {"Czech", "včera", "včera"},
        {"German", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.stored);
        SaveData old = PlainSave(4, 0);
        old.date = c.stored;
        // The record goes through the file and LoadLevel, so reading a save without a stamp is
        // tested along with showing it.
        ASSERT_TRUE(files.SetFile(campaignPath, engine::ToJson(old)));
        const std::optional<SaveData> read = scene->saves->LoadLevel(true);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->savedAt, "");
        ASSERT_TRUE(scene->localization.SetLanguage(c.language));
        scene->saves->SetSavedGameDescription(*read);
        EXPECT_EQ(date.text, c.shown);
    }
}

TEST_F(SaveManagerTest, AStampThatIsNoDateCountsAsNone) {
    SpeakFiveLanguages(*scene);
    ASSERT_TRUE(scene->localization.SetLanguage("German"));
    engine::Label date;
    scene->saves->loadedGameDate = &date;
    // Spliced in as raw JSON, quotes included: a word, a number, a well-formed stamp for a day
    // that does not exist, and null.
    for (const char* stamp : {R"("yesterday")", "20261222", R"("2026-02-30T10:00:00")", "null"}) {
        SCOPED_TRACE(stamp);
        SaveData save = PlainSave(4, 0);
        save.date = "3/4/2026 9:05:00 PM";
        std::string text = engine::ToJson(save);
        // The last character is the closing brace, so the key goes in just before it. Editing the
        // text allows values such as a number, which the record's own string field could not hold.
        text.insert(text.size() - 1, std::string(",\"savedAt\":") + stamp);
        ASSERT_TRUE(files.SetFile(campaignPath, text));
        const std::optional<SaveData> read = scene->saves->LoadLevel(true);
        ASSERT_TRUE(read.has_value());
        // A bad stamp costs only the stamp: the save still loads, and the label falls back on the
        // date text.
        EXPECT_EQ(read->savedAt, "");
        scene->saves->SetSavedGameDescription(*read);
        EXPECT_EQ(date.text, "04.03.2026 21:05:00");
    }
}

TEST_F(SaveManagerTest, TheDescriptionNeedsNoWidgets) {
    // The fixture sets none of the three labels, so the description must skip them and still write
    // its log line.
    scene->saves->SetSavedGameDescription(PlainSave(4, 0));
    EXPECT_TRUE(Log::Contains("DESCRIPTION - 0 year"));
}

}  // namespace
