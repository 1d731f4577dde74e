/*
 * Checks the input rules on names, quotes and board ids by calling the validation functions
 * directly, without a server or a store. Dates are passed in, so the results do not depend on the
 * day of the run.
 */
#include <gtest/gtest.h>

#include "Validation.h"

namespace kemet::scores {
namespace {

using namespace std::chrono;

TEST(ScoreServerValidation, NamesAreTrimmedAndCountedInCodePoints) {
    EXPECT_EQ(checkName("  Ani \t").value, std::optional<std::string>("Ani"));
    EXPECT_EQ(utf8Length("Šťastný"), std::optional<std::size_t>(7));
    EXPECT_EQ(utf8Length("\xF0\x9F\x90\xAA"), std::optional<std::size_t>(1));  // a camel, four bytes
    EXPECT_FALSE(utf8Length("\xF4\x90\x80\x80"));                              // past U+10FFFF
    EXPECT_FALSE(utf8Length("\xE2\x82"));                                      // cut short
}

TEST(ScoreServerValidation, QuotesAroundQueryNamesComeOffOnce) {
    EXPECT_EQ(stripQuotes("'Ani'"), "Ani");
    EXPECT_EQ(stripQuotes("''Ani''"), "'Ani'");
    EXPECT_EQ(stripQuotes("Ani"), "Ani");
    // A lone quote is both first and last character but not a pair, so it stays.
    EXPECT_EQ(stripQuotes("'"), "'");
}

TEST(ScoreServerValidation, WeekIdsFollowToday) {
    const year_month_day newYear = 2027y / January / 1;
    // Ids are the week followed by a four-digit year: 532026 is week 53 of 2026. Seen from 2027,
    // the years 2026 and 2028 pass while 2025 and 2029 fail.
    EXPECT_TRUE(checkBoardId("532026", newYear));
    EXPECT_TRUE(checkBoardId("12028", newYear));
    EXPECT_FALSE(checkBoardId("12029", newYear));
    EXPECT_FALSE(checkBoardId("532025", newYear));
    EXPECT_EQ(checkBoardId("8", newYear).value, std::optional<int>(8));
}

}  // namespace
}  // namespace kemet::scores
