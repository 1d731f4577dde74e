// The balance bot's command line: its defaults, what it refuses, and its help against the README.
#include <gtest/gtest.h>

#include "balance/BalanceOptions.h"
#include "support/HelpInReadme.h"

namespace kemet::balance {
namespace {

TEST(BalanceOptionsTest, DefaultsAndEveryOption) {
    const BalanceParse none = ParseBalanceOptions({}, "kemet-balance");
    ASSERT_EQ(none.error, "");
    EXPECT_EQ(none.options.seeds, 5);
    EXPECT_FALSE(none.options.region.has_value());
    EXPECT_TRUE(none.options.quests);
    // Just the file name is compared, so the folder of the default is not pinned here.
    EXPECT_EQ(none.options.out.filename(), "balance.md");
    EXPECT_EQ(none.options.command, "kemet-balance");

    // Several values sit at the edge of their range: region 8 is the last, weeks 0 the least, and
    // 0.3333 just fits under the longest step of 1/3.
    const BalanceParse all =
        ParseBalanceOptions({"--seeds", "25", "--region", "8", "--max-years", "12.5", "--dt", "0.3333",
                             "--weeks", "0", "--no-quests", "--content", "c", "--trace", "--out", "b.md"},
                            "bot");
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.seeds, 25);
    EXPECT_EQ(*all.options.region, 8);
    EXPECT_DOUBLE_EQ(all.options.maxYears, 12.5);
    EXPECT_DOUBLE_EQ(all.options.dt, 0.3333);
    EXPECT_EQ(all.options.weeks, 0);
    EXPECT_FALSE(all.options.quests);
    EXPECT_EQ(all.options.content, "c");
    EXPECT_TRUE(all.options.trace);
    EXPECT_EQ(all.options.out, "b.md");
    // With position 0, rfind can match at the start alone, so this is a prefix test. The closing
    // space keeps 250 from passing for 25.
    EXPECT_EQ(all.options.command.rfind("bot --seeds 25 ", 0), 0u) << "the report names the command as typed";
}

// Both options write the same field: --no-write empties it and --out fills it, so the later one
// wins.
TEST(BalanceOptionsTest, OutAndNoWriteTakeTurnsInTheOrderTyped) {
    EXPECT_EQ(ParseBalanceOptions({"--out", "b.md", "--no-write"}, "bot").options.out, "");
    EXPECT_EQ(ParseBalanceOptions({"--no-write", "--out", "b.md"}, "bot").options.out, "b.md");
}

TEST(BalanceOptionsTest, ARefusalNamesTheOptionAndTheValue) {
    // Zero seeds, region 9 and 55 weeks lie one past their ranges. A nan compares false with both
    // limits, so a plain test for too small or too large would let it through. The --seed case
    // shows that a shortened name is not accepted.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seeds", "0"}, "--seeds needs a whole number from 1 to 1000, got \"0\""},
        {{"--region", "9"}, "--region needs a region from 0 to 8, got \"9\""},
        {{"--max-years", "nan"}, "--max-years needs a number from 0.1 to 1000, got \"nan\""},
        {{"--dt", "0.5"}, "--dt needs seconds from 0.0001 to 1/3 (0.3333), got \"0.5\""},
        {{"--weeks", "55"}, "--weeks needs a whole number from 0 to 54, got \"55\""},
        {{"--out", ""}, "--out needs a file name, got \"\""},
        {{"--seeds"}, "--seeds needs a value"},
        {{"--seed", "3"}, "unknown option \"--seed\""},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(ParseBalanceOptions(args, "bot").error, error) << args[0];
}

TEST(BalanceOptionsTest, TheReadmeNamesEveryOptionOfTheHelp) {
    namespace ts = kemet::testsupport;
    const std::string text =
        ts::MarkdownSection(std::filesystem::path(KEMET_SOURCE_DIR) / "README.md", "## Balance");
    ASSERT_NE(text, "");
    // The fixed count keeps the next check from passing on an empty list; a new option in the help
    // means raising it.
    EXPECT_EQ(ts::OptionsInHelp(BalanceUsage()).size(), 11u);
    EXPECT_EQ(ts::UnnamedOptions(BalanceUsage(), text), std::vector<std::string>{});
}

}  // namespace
}  // namespace kemet::balance
