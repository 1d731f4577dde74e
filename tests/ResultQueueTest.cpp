// The queue of unsent results: numbers in plain decimal with "." whatever the locale, items that read
// back as written, garbage refused, and one upload taking out exactly one copy of its item.
#include <gtest/gtest.h>

#include <locale>
#include <ostream>
#include <string>
#include <vector>

#include "model/ResultQueue.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

// A locale that writes 1234.5 as "1.234,5"; needs none installed on the machine.
struct GermanNumbers : std::numpunct<char> {
    // The standard number formatting asks these three hooks for its signs and grouping.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One character with the value 3, not the digit: groups of three, so 1234 is written 1.234.
    std::string do_grouping() const override { return "\3"; }
};

// The last two fields matter only for items that can be read; refused rows leave them at their
// defaults.
struct ItemCase {
    const char* name;
    const char* item;
    bool reads;
    const char* campaign = "";
    float seconds = 0;
};

// GoogleTest finds this by the argument's type and prints the row's name where it would otherwise
// print raw bytes.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture serves both kinds of test: the TEST_F ones run once and must not call GetParam.
class ResultQueueTest : public ::testing::TestWithParam<ItemCase> {};

TEST_F(ResultQueueTest, NumbersArePlainDecimalWithAPointInAnyLocale) {
    // The locale owns the facet and deletes it. The call returns the previous global locale, kept
    // so it can be put back.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new GermanNumbers));
    const std::vector<std::string> written = {DecimalText(1234.5f), DecimalText(1e6f), DecimalText(123.4f),
                                              DecimalText(0.1f), FormatResultItem(532027, 1234.5f)};
    // Restored before the comparison, so a failure here cannot leave later tests with German
    // numbers.
    std::locale::global(before);
    EXPECT_EQ(written, (std::vector<std::string>{"1234.5", "1000000", "123.4", "0.1", "532027_1234.5"}));
}

TEST_F(ResultQueueTest, AnItemReadsBackTheSameFloat) {
    // These need up to nine significant digits; the usual six would turn 98765.43 into 98765.4.
    // The comparison below is therefore exact.
    for (float seconds : {123.4f, 0.016666668f, 98765.43f, 1e9f}) {
        const std::optional<ResultItem> read = ParseResultItem(FormatResultItem(3, seconds));
        ASSERT_TRUE(read) << seconds;
        EXPECT_EQ(read->campaign, "3");
        EXPECT_EQ(read->seconds, seconds);
    }
}

TEST_F(ResultQueueTest, OneRemovalTakesOutOneCopy) {
    const std::string queue = ";3_10.5;72026_99;3_10.5";
    // The first copy goes: without the last one the rest would read ";3_10.5;72026_99".
    EXPECT_EQ(QueueRemove(queue, "3_10.5"), ";72026_99;3_10.5");
    EXPECT_EQ(QueueRemove(queue, "72026_99"), ";3_10.5;3_10.5");
    EXPECT_EQ(QueueRemove(queue, "3_10"), queue) << "only a whole item matches";
    // Empty parts between, before and after separators are no items.
    EXPECT_EQ(QueueItems(";;3_1;;4_2;"), (std::vector<std::string>{"3_1", "4_2"}));
    EXPECT_EQ(QueueAppend("", "3_1"), ";3_1");
}

TEST_F(ResultQueueTest, KeepingTheNewestDropsTheOldestInOrder) {
    std::vector<std::string> dropped;
    // Four items with room for two: a and b leave from the front and are reported in that order.
    EXPECT_EQ(QueueKeepNewest(";a;b;c;d", 2, &dropped), ";c;d");
    EXPECT_EQ(dropped, (std::vector<std::string>{"a", "b"}));
    dropped.clear();
    EXPECT_EQ(QueueKeepNewest(";a;;b", 2, &dropped), ";a;;b") << "a queue within the cap stays as it is";
    EXPECT_TRUE(dropped.empty());
    // A cap of zero empties the queue, and the list of dropped items may be null.
    EXPECT_EQ(QueueKeepNewest(";a;b", 0, nullptr), "");
}

TEST_P(ResultQueueTest, ReadsAnItemOrRefusesIt) {
    const ItemCase& c = GetParam();
    const std::optional<ResultItem> read = ParseResultItem(c.item);
    // Past this point read and the row agree, so a refused item can simply end the test.
    ASSERT_EQ(read.has_value(), c.reads);
    if (!read) return;
    EXPECT_EQ(read->campaign, c.campaign);
    EXPECT_EQ(read->seconds, c.seconds);
}

// Refused rows each break one rule of the form: digits, one underscore, plain decimal seconds. The
// id 99999999999 is all digits but beyond a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Items, ResultQueueTest,
    ::testing::Values(ItemCase{"a region", "3_123.4", true, "3", 123.4f},
                      ItemCase{"a week", "532027_61", true, "532027", 61},
                      ItemCase{"no underscore", "3123.4", false}, ItemCase{"no id", "_12", false},
                      ItemCase{"no seconds", "3_", false}, ItemCase{"a comma", "3_12,5", false},
                      ItemCase{"an exponent", "3_1e5", false}, ItemCase{"a sign", "3_-5", false},
                      ItemCase{"letters", "saqqara_12", false}, ItemCase{"two underscores", "3_1_2", false},
                      ItemCase{"an id too big", "99999999999_1", false},
                      ItemCase{"a bare point", "3_12.", false}),
    test::CaseName<ItemCase>);

}  // namespace
}  // namespace kemet
