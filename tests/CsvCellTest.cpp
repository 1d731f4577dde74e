// The quoting of one sheet cell: commas, doubled quotes, line breaks inside quotes, and text in every
// script.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/LocalizationFixture.h"

namespace {

struct CellCase {
    const char* name;
    std::string cell;  // as written in the sheet
    std::string text;  // as the game gets it
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvCellTest : public engine::testsupport::LocalizationFixture,
                    public ::testing::WithParamInterface<CellCase> {};

TEST_P(CsvCellTest, ReadsCell) {
    Load("key,English\nbefore,b\nk," + GetParam().cell + "\nafter,a\n");
    EXPECT_EQ(loc.Get("k"), GetParam().text);
    // The neighbours prove the cell ended where it should.
    EXPECT_EQ(loc.Get("before"), "b");
    EXPECT_EQ(loc.Get("after"), "a");
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(
    , CsvCellTest,
    ::testing::Values(CellCase{"Plain", "Wood", "Wood"}, CellCase{"Spaces", "  two  words ", "  two  words "},
                      CellCase{"QuotedComma", "\"Wood, stone\"", "Wood, stone"},
                      CellCase{"DoubledQuotes", "\"Say \"\"hi\"\"\"", "Say \"hi\""},
                      CellCase{"OnlyAQuote", "\"\"\"\"", "\""},
                      CellCase{"Sprite", "\"+2 <sprite name=\"\"wood\"\"> per month\"",
                               "+2 <sprite name=\"wood\"> per month"},
                      CellCase{"NewlineInQuotes", "\"first\nsecond\"", "first\nsecond"},
                      CellCase{"CrLfInQuotesBecomesLf", "\"first\r\nsecond\"", "first\nsecond"},
                      CellCase{"CommaAndNewlineInQuotes", "\"a,\n,b\"", "a,\n,b"},
                      CellCase{"QuoteInsideUnquotedCellIsLiteral", "5\" tall", "5\" tall"},
                      CellCase{"Czech", "Dřevo a kámen", "Dřevo a kámen"},
                      CellCase{"Russian", "\"Дерево, камень\"", "Дерево, камень"},
                      CellCase{"Emoji", "🌾", "🌾"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
