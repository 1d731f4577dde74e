// The balance bot plays one seed of every region in process, through the headless driver, and must
// win each; a region made unwinnable must come back unwon with how far the bot got. Each quest of the
// pools must be done by a winning game of the region its entry names first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/AppServices.h"
#include "balance/BalanceRun.h"
#include "balance/Match.h"
#include "balance/RuleBook.h"
#include "engine/core/Log.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kemet::balance::MatchOrder;
using kemet::balance::MatchResult;
using kemet::balance::RuleBook;

struct Case {
    const char* name;
    int32_t level;
    int32_t foodGoal = 0;  // non-zero: the level's food goal is set to this in a copy of the content
    double maxYears = 30;  // game years the bot is given
    bool winnable = true;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kRegions[] = {
    {"Saqqara", 0},        {"Busiris", 1}, {"Abu Rawash", 2}, {"Memphis", 3},    {"Giza", 4},
    {"Eastern Desert", 5}, {"Iunu", 6},    {"Canopus", 7},    {"Alexandria", 8},
};

// No map holds a million food in three years: the bot must say it did not win, and what it had.
const Case kUnwinnable[] = {
    {"Saqqara asking a million food", 0, 1000000, 3, false},
};

// A copy of the shipped content with one level's food goal replaced.
fs::path ContentWithFoodGoal(const fs::path& dir, int32_t level, int32_t goal) {
    fs::copy(kemet::DefaultContentDir(), dir, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(dir / "levels")) {
        if (entry.path().extension() != ".json") continue;
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(entry.path()));
        if (j.value("levelID", -2) != level) continue;
        j["foodGoal"] = goal;
        std::ofstream(entry.path()) << j.dump(2);
    }
    return dir;
}

class BalanceTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    engine::testsupport::TempDir scratch;
};

TEST_P(BalanceTest, PlaysTheRegionToTheEnd) {
    const Case& c = GetParam();
    const fs::path content = c.foodGoal ? ContentWithFoodGoal(scratch.Path() / "content", c.level, c.foodGoal)
                                        : kemet::DefaultContentDir();
    std::string error;
    const std::optional<RuleBook> rules = RuleBook::Load(content, &error);
    ASSERT_TRUE(rules) << error;

    MatchOrder order;
    order.level = c.level;
    order.seed = 1;
    order.maxYears = c.maxYears;
    order.dt = 1.0 / 3.0;  // the longest frame the driver takes; outcomes match 1/60 s closely
    const MatchResult r = PlayMatch(*rules, order);

    ASSERT_EQ(r.skipped, "") << c.name << " could not be played";
    const std::string region = std::string(c.name) + " (region " + std::to_string(c.level) + ")";
    std::string refused;  // a renamed button shows here first
    for (const std::string& note : r.refusalNotes)
        refused += "\n  refused: " + note;
    if (c.winnable) {
        EXPECT_TRUE(r.won) << region << " was not won by the bot on seed 1: " << r.stopped << "; it got to "
                           << r.progress << refused;
        EXPECT_GT(r.moves, 0) << region << " was won without a move: it wins itself";
        EXPECT_LT(r.years, c.maxYears);
        // Every tile a disaster reached began with an outbreak, and the banner names each one long
        // enough for a look to see it; a spread is named by no line of its own.
        if (r.disasters.tiles > 0) {
            EXPECT_GT(r.disasters.named, 0) << region << ": no outbreak named on screen";
        }
        EXPECT_LE(r.disasters.named, r.disasters.tiles) << region;
    } else {
        EXPECT_FALSE(r.won) << region << " was won in " << r.years << " years";
        EXPECT_NE(r.stopped.find("not won in 3 years"), std::string::npos) << r.stopped;
        EXPECT_NE(r.progress.find("food"), std::string::npos) << r.progress;
        EXPECT_GT(r.moves, 0) << "the bot never moved";
    }
}

// A player out for the quest: the bot goes for it first and wins the level afterwards. A daily quest is
// done whole in one game, a weekly one by a day's share (a seventh); up to three seeds are tried.
TEST_F(BalanceTest, EveryQuestIsDoneByAWinningGameOfItsFirstRegion) {
    std::string error;
    const std::optional<RuleBook> rules = RuleBook::Load(kemet::DefaultContentDir(), &error);
    ASSERT_TRUE(rules) << error;
    ASSERT_FALSE(rules->quests().empty());
    MatchOrder base;
    base.maxYears = 30;
    base.dt = 1.0 / 3.0;
    for (const kemet::balance::QuestRule& q : rules->quests()) {
        SCOPED_TRACE(q.questName);
        ASSERT_GE(q.firstLevel, 0) << q.firstRegion;
        const kemet::balance::QuestRuns r = kemet::balance::PlayQuest(*rules, q, {1, 2, 3}, base, true);
        ASSERT_EQ(r.skipped, "");
        std::string games;
        for (size_t i = 0; i < r.played.size(); ++i)
            games += "\n  seed " + std::to_string(r.seeds[i]) + ": counter " +
                     std::to_string(r.played[i].questCount) + ", " +
                     (r.played[i].won ? "won in " + std::to_string(r.played[i].years) + " years"
                                      : r.played[i].stopped + "; got to " + r.played[i].progress);
        EXPECT_GT(r.Done(), 0) << q.questName << " in " << r.region << ": no winning game reached " << r.aim
                               << games;
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, BalanceTest, ::testing::ValuesIn(kRegions), kemet::test::CaseName<Case>);
INSTANTIATE_TEST_SUITE_P(Unwinnable, BalanceTest, ::testing::ValuesIn(kUnwinnable),
                         kemet::test::CaseName<Case>);

}  // namespace
