// The quest pools are checked whole: each fault is refused with the file and the entry named, and the
// shipped pools pass with one entry per counter the game raises.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "model/SettingsKeys.h"
#include "scenes/QuestContent.h"
#include "support/CaseName.h"
#include "support/GameSceneFixture.h"
#include "support/TempDir.h"

using namespace kemet;

namespace {

// Serves both as the file that must pass and as the base of each broken copy, so a fault case only
// proves something while the shipped pools themselves load.
const std::filesystem::path kShipped = kemet::fixtures::kContentDir / "quests" / "quests.json";

// One fault: the edit damages a parsed copy of the shipped JSON, and the message is a fragment the
// error must contain, not its whole text.
struct BrokenCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
};

// Each call parses the shipped file afresh, so no edit carries over into the next case. The copy
// keeps the name quests.json because the refusal test looks for that name in the error.
QuestContentResult LoadEdited(const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(kShipped);
    nlohmann::json json = nlohmann::json::parse(in);
    edit(json);
    engine::testsupport::TempDir dir;
    const auto file = dir.Path() / "quests.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(file) << json.dump(2);
    return LoadQuestFile(file, nullptr);
}

}  // namespace

// The plain TEST_F below shares this fixture but has no parameter, so it must not call GetParam().
class QuestContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_F(QuestContentTest, TheShippedPoolsHaveOneEntryPerRaisedCounter) {
    engine::Localization text;
    ASSERT_TRUE(text.LoadDirectory(kemet::fixtures::kContentDir / "localization"));
    QuestContentResult r = LoadQuestFile(kShipped, &text);
    ASSERT_TRUE(r) << r.error;
    // The set merges a stem found twice, so the pool sizes are checked separately.
    std::set<std::string> stems;
    for (const auto* pool : {&r.quests->daily, &r.quests->weekly})
        for (const QuestEntry& q : *pool)
            stems.insert(q.questName);
    EXPECT_EQ(r.quests->daily.size(), 7u);
    EXPECT_EQ(r.quests->weekly.size(), 5u);
    EXPECT_EQ(stems, std::set<std::string>(std::begin(settings::kQuestCounterNames),
                                           std::end(settings::kQuestCounterNames)));
}

// Runs once per case. The error has to carry both the file name and the case's fragment:
// UnknownStem, for example, needs "quests.json" and "daily[0].questName".
TEST_P(QuestContentTest, RefusesTheFaultAndNamesTheEntry) {
    QuestContentResult r = LoadEdited(GetParam().edit);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("quests.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// The edits use zero-based positions in the shipped pools, so they need at least five daily and
// four weekly entries. TwiceInAPool also relies on treesQ already standing in the daily pool
// somewhere other than index 1; reordering the shipped file can break these cases.
INSTANTIATE_TEST_SUITE_P(
    Broken, QuestContentTest,
    ::testing::Values(
        BrokenCase{"EmptyDailyPool", [](nlohmann::json& j) { j["daily"] = nlohmann::json::array(); },
                   "daily: the pool is empty"},
        BrokenCase{"UnknownStem", [](nlohmann::json& j) { j["daily"][0]["questName"] = "pyramidsQ"; },
                   "daily[0].questName"},
        BrokenCase{"DailyStemInTheWeeklyPool",
                   [](nlohmann::json& j) { j["weekly"][1]["questName"] = "treesQ"; }, "is a daily counter"},
        BrokenCase{"WeeklyStemInTheDailyPool",
                   [](nlohmann::json& j) { j["daily"][2]["questName"] = "goatsWQ"; }, "is a weekly counter"},
        BrokenCase{"TargetZero", [](nlohmann::json& j) { j["daily"][3]["goalCount"] = 0; },
                   "daily[3].goalCount"},
        BrokenCase{"TargetNegative", [](nlohmann::json& j) { j["weekly"][0]["goalCount"] = -4; },
                   "weekly[0].goalCount"},
        BrokenCase{"NoReward", [](nlohmann::json& j) { j["daily"][1]["scarabReward"] = 0; }, "scarabReward"},
        BrokenCase{"TwiceInAPool", [](nlohmann::json& j) { j["daily"][1]["questName"] = "treesQ"; }, "twice"},
        BrokenCase{"UnknownKey", [](nlohmann::json& j) { j["weekly"][2]["prize"] = 3; }, "weekly[2].prize"},
        BrokenCase{"NoFirstRegion", [](nlohmann::json& j) { j["daily"][4].erase("firstRegion"); },
                   "daily[4].firstRegion"},
        BrokenCase{"EmptyFirstRegion", [](nlohmann::json& j) { j["weekly"][3]["firstRegion"] = ""; },
                   "weekly[3].firstRegion: names no region"},
        BrokenCase{"NegativeTutorialTarget", [](nlohmann::json& j) { j["tutorial"]["chop"] = -1; },
                   "tutorial.chop"},
        BrokenCase{"MissingTutorialStep", [](nlohmann::json& j) { j["tutorial"].erase("sawmill"); },
                   "tutorial.sawmill"}),
    kemet::test::CaseName<BrokenCase>);
