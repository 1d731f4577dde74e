// How a localization sheet may end: a comma, a quote, an empty quoted cell, a lone CR, an empty last
// cell. Each sheet is read from a buffer that ends exactly where the text does (so an address sanitizer
// build sees any read past it) and from a view whose next byte is a quote the parser must never see.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "support/CaseName.h"

namespace {

struct Case {
    const char* name;
    std::string csv;
    // The key's text in English, then in Czech (an empty Czech cell falls back to English). Empty
    // `error` means the sheet loads.
    std::string key, english, czech;
    std::string error;
};

const Case kCases[] = {
    {"trailing comma", "key,English,Czech\nk,Hello,", "k", "Hello", "Hello", ""},
    {"trailing comma after a full row", "key,English,Czech\nj,Yes,Ano\nk,Hello,", "j", "Yes", "Ano", ""},
    {"empty last cell then newline", "key,English,Czech\nk,Hello,\n", "k", "Hello", "Hello", ""},
    {"empty quoted last cell", "key,English,Czech\nk,Hello,\"\"", "k", "Hello", "Hello", ""},
    {"quoted last cell", "key,English,Czech\nk,Hello,\"Ahoj, \"\"ty\"\"\"", "k", "Hello", "Ahoj, \"ty\"", ""},
    {"lone CR at the end", "key,English,Czech\rk,Hello,Ahoj\r", "k", "Hello", "Ahoj", ""},
    {"comma and CR at the end", "key,English,Czech\rk,Hello,\r", "k", "Hello", "Hello", ""},
    {"a lone quote opens a cell that never closes", "key,English,Czech\nk,Hello,\"", "", "", "",
     "s.csv:2: unterminated quote"},
    {"one cell short", "key,English,Czech\nk,", "", "", "", "s.csv:2: expected 3 cells, found 2"},
    {"header ending in a comma", "key,English,", "", "", "", "s.csv:1: header column 3 has no name"},
};

void Expect(const Case& c, std::string_view csv) {
    engine::Localization text;
    std::string error;
    const bool loaded = text.LoadSheetText(csv, "s.csv", &error);
    if (!c.error.empty()) {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(text.Get(c.key), c.english);
    ASSERT_TRUE(text.SetLanguage("Czech"));
    EXPECT_EQ(text.Get(c.key), c.czech);
}

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CsvEndingsTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
};

TEST_P(CsvEndingsTest, TheLastCellIsReadAndNothingPastIt) {
    const Case& c = GetParam();
    {
        SCOPED_TRACE("heap buffer of exactly the text");
        auto exact = std::make_unique<char[]>(c.csv.size());
        std::memcpy(exact.get(), c.csv.data(), c.csv.size());
        Expect(c, std::string_view(exact.get(), c.csv.size()));
    }
    {
        SCOPED_TRACE("a quote just past the text");
        const std::string padded = c.csv + "\"";
        Expect(c, std::string_view(padded).substr(0, c.csv.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, CsvEndingsTest, ::testing::ValuesIn(kCases), kemet::test::CaseName<Case>);

}  // namespace
