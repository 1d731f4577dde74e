// This week's challenge record: the file of this ISO week, a new record on every request, why there is
// none, the download by URL in packed builds, and a second save manager removing itself.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "model/ChallengeMapData.h"
#include "model/TileType.h"
#include "persistence/SaveManager.h"
#include "support/FakeHttpClient.h"
#include "support/SaveScene.h"

using namespace kemet;
using engine::Log;
using kemet::test::At;
using kemet::test::SaveScene;

namespace {

// Starts a save scene on a chosen date and looks at which week's record it loads, or at what it
// logs when there is none. The record is read or requested during the scene's first frame, so
// files, clock and download settings have to be in place before the first Step. Records are told
// apart by startYear, which the tests fill with a week number or another marker value.
// LoadChallengeTemplate then turns the loaded text into a record, or gives none.
ChallengeMapData WeekRecord(int32_t startYear) {
    ChallengeMapData c;
    c.startYear = startYear;
    // A full 100 cells in both matrices and one Camp make a record that loads; the failing cases
    // below each spoil one of these.
    c.originalTilesMatrix.assign(100, TileType::Plain);
    c.originalTilesMatrix[55] = TileType::Camp;
    c.exploredMatrix.assign(100, false);
    c.exploredMatrix[55] = true;
    return c;
}

// A scene whose first frame runs on that date, so the save manager has read that week's file.
std::unique_ptr<SaveScene> StartSceneOn(engine::IFileSystem& files, const char* iso) {
    auto s = std::make_unique<SaveScene>(4, files);
    s->startUp->enabled = false;
    // Set before the step, since the week is worked out in that first frame.
    s->now.Set(At(iso));
    s->Step();
    return s;
}

class WeekFileTest : public ::testing::Test {
  protected:
    // Scenes use this file system by reference. It belongs to the fixture, so it outlives the
    // scenes that the test bodies hold.
    engine::MemoryFileSystem files;
    std::unique_ptr<SaveScene> StartOn(const char* iso) { return StartSceneOn(files, iso); }
};

TEST_F(WeekFileTest, TheRecordIsTheFileOfThisIsoWeek) {
    struct Case {
        const char* date;
        int32_t week;
    };
    // Week 1 in early January, 53 in the last week of a 53-week year and in the January after it.
    for (const Case c :
         {Case{"2027-01-04T08:00:00", 1}, Case{"2026-12-22T10:00:00", 52}, Case{"2026-12-31T23:00:00", 53},
          Case{"2021-01-01T12:00:00", 53}, Case{"2026-06-15T12:00:00", 25}}) {
        SCOPED_TRACE(c.date);
        // Declared before the scene in each round, so it is destroyed after it.
        engine::MemoryFileSystem caseFiles;
        // Every number from 0 to 53 has a file that carries its own number, so picking the wrong
        // week shows up as a wrong value and not as a missing file.
        for (int32_t n = 0; n <= 53; ++n)
            ASSERT_TRUE(caseFiles.SetFile("/streaming/" + std::to_string(n) + ".json",
                                          engine::ToJson(WeekRecord(n))));
        auto s = StartSceneOn(caseFiles, c.date);
        EXPECT_FALSE(s->saves->jsonChallengeTemplate.empty());
        // The argument is 0 and a file for 0 exists, yet the record must be that of the date's
        // week: the argument does not choose the file.
        const std::optional<ChallengeMapData> record = s->saves->LoadChallengeTemplate(0);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->startYear, c.week);
    }
}

TEST_F(WeekFileTest, EachRequestIsANewRecordWithTheSameContents) {
    ASSERT_TRUE(files.SetFile("/streaming/52.json", engine::ToJson(WeekRecord(1700))));
    auto s = StartOn("2026-12-22T10:00:00");
    std::optional<ChallengeMapData> a = s->saves->LoadChallengeTemplate(52);
    ASSERT_TRUE(a.has_value());
    // Changes the first record only. If both requests shared one object, the second would read 1
    // in place of 1700.
    a->startYear = 1;
    const std::optional<ChallengeMapData> b = s->saves->LoadChallengeTemplate(52);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->startYear, 1700);
    EXPECT_EQ(engine::ToJson(*b), engine::ToJson(WeekRecord(1700)));
}

TEST_F(WeekFileTest, NoUsableWeekFileGivesNoRecordAndSaysWhy) {
    ChallengeMapData noCamp = WeekRecord(1);
    // Cell 55 held the only Camp, so the map now has none while its size is still right.
    noCamp.originalTilesMatrix[55] = TileType::Plain;
    ChallengeMapData small = WeekRecord(1);
    // One cell short in this matrix alone; the tiles still number 100.
    small.exploredMatrix.resize(99);
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no week file at all
        const char* logged;
    };
    // A missing file and an empty one are separate cases with separate messages: the first names
    // the path that could not be read, the second says just that this week has no record.
    const Case cases[] = {
        {"missing", std::nullopt, "No challenge record for week 52: Cannot read '/streaming/52.json'"},
        {"empty", std::string(), "No challenge record for this week"},
        {"not JSON", std::string("<html>404</html>"), "The challenge record of this week is malformed"},
        {"a wrong type", std::string(R"({"startYear":[1]})"), "startYear"},
        {"too few cells", engine::ToJson(small), "exploredMatrix has 99 cells instead of 100"},
        {"no camp", engine::ToJson(noCamp), "no Camp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryFileSystem caseFiles;
        // Without a value no file is created at all, while an empty string creates a file with
        // nothing in it.
        if (c.file) {
            ASSERT_TRUE(caseFiles.SetFile("/streaming/52.json", *c.file));
        }
        auto s = StartSceneOn(caseFiles, "2026-12-22T10:00:00");
        EXPECT_FALSE(s->saves->LoadChallengeTemplate(52).has_value());
        EXPECT_TRUE(Log::Contains(c.logged)) << "expected a line with: " << c.logged;
    }
}

TEST_F(WeekFileTest, PackedBuildsFetchTheWeekFileByUrl) {
    struct Case {
        const char* what;
        long status;
        bool record;
        const char* logged;
    };
    for (const Case c :
         {Case{"found", 200, true, ""},
          Case{"not found", 404, false, "No challenge record from https://app.example/streaming/52.json"}}) {
        SCOPED_TRACE(c.what);
        engine::FakeHttpClient http;
        // The route is the folder and the request below is for a file in it, so the fake client
        // answers by the start of the URL.
        http.Route("https://app.example/streaming/", c.status,
                   c.status == 200 ? engine::ToJson(WeekRecord(1800)) : "Not Found");
        // Built here and not by StartSceneOn, which would run the first frame before the client
        // and the URL are set.
        auto s = std::make_unique<SaveScene>(4, files);
        s->engine.services.http = &http;
        s->startUp->enabled = false;
        s->saves->streamingAssetsByUrl = true;
        // Given without a slash at the end; the expected request shows that one is put before the
        // file name.
        s->saves->streamingAssetsUrl = "https://app.example/streaming";
        s->Step();  // the request goes out
        ASSERT_EQ(http.Requests().size(), 1u);
        EXPECT_EQ(http.Requests()[0].url, "https://app.example/streaming/52.json");
        EXPECT_TRUE(s->saves->jsonChallengeTemplate.empty());  // not arrived yet: no record
        EXPECT_FALSE(s->saves->LoadChallengeTemplate(52).has_value());
        // The reply is taken in on this second frame, so a caller asking between the two gets no
        // record even when the download will succeed.
        s->Step();
        const std::optional<ChallengeMapData> record = s->saves->LoadChallengeTemplate(52);
        EXPECT_EQ(record.has_value(), c.record);
        // With the 404 there is no record to look into, and the reply's text must not be taken for
        // one.
        if (record) {
            EXPECT_EQ(record->startYear, 1800);
        }
        EXPECT_TRUE(Log::Contains(c.logged));
    }
}

TEST_F(WeekFileTest, WakingLogsTheWeekFilePath) {
    auto s = StartOn("2026-12-22T10:00:00");
    EXPECT_TRUE(Log::Contains("/streaming/52.json"));
}

TEST_F(WeekFileTest, ASecondSaveManagerInTheSceneRemovesItself) {
    auto s = StartOn("2026-12-22T10:00:00");
    SaveManager* first = s->saves;
    engine::Object* extra = s->engine.CreateObject("SaveManager2");
    extra->AddComponent<SaveManager>();
    // The check for an existing manager takes effect by the end of this frame. The whole object
    // goes, not just the component, which is why it can no longer be found by name, and the first
    // manager stays current.
    s->Step();
    EXPECT_EQ(SaveManager::current, first);
    EXPECT_EQ(s->engine.Find("SaveManager2"), nullptr);
}

}  // namespace
