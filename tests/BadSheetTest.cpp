// Each kind of bad sheet is refused whole, with the file and line of its first fault, and leaves what
// was loaded before untouched.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/LocalizationFixture.h"

namespace {

// Runs one test body over a table of malformed CSV sheets. Each row gives the sheet text, the line
// the error must name, counted from 1, and a fragment of its message. The body first loads a good
// sheet, then offers the bad one to the same localization object, and checks the refusal, the
// error text and that the earlier content still stands.
struct BadSheet {
    const char* name;
    std::string csv;
    int line;
    const char* what;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadSheet. A
// failing case then prints its short name.
void PrintTo(const BadSheet& c, std::ostream* os) {
    *os << c.name;
}

class BadSheetTest : public engine::testsupport::LocalizationFixture,
                     public ::testing::WithParamInterface<BadSheet> {};

// Rows with a valid "good" line ahead of the fault, such as TooFewCells, prove that a sheet is not
// loaded up to its first error.
TEST_P(BadSheetTest, NamesFileAndLineAndLoadsNothing) {
    Load("key,English,Czech\nexisting,Old,Starý\n", "first.csv");
    std::string error;
    EXPECT_FALSE(loc.LoadSheetText(GetParam().csv, "bad.csv", &error));
    // For TooFewCells, whose short row is the third line, this gives "bad.csv:3: ".
    const std::string where = "bad.csv:" + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;  // the first reported fault is the expected one
    // Just a fragment is compared, so the rest of the message may be reworded freely.
    EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
    // Nothing of the bad sheet got in, and what was there is untouched.
    EXPECT_FALSE(loc.HasKey("good"));
    // DuplicateOfEarlierSheet offers "New" for this key, so a late duplicate check would show
    // here.
    EXPECT_EQ(loc.Get("existing"), "Old");
    // The order counts too, and a German or Latin column from a refused header must not appear.
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Czech"}));
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(
    , BadSheetTest,
    ::testing::Values(
        BadSheet{"EmptyFile", "", 1, "missing header"},
        BadSheet{"OnlyBlankLines", "\n\n,,\n", 1, "missing header"},
        BadSheet{"HeaderIsData", "greeting,Hello\ngood,Hi\n", 1, "missing header"},
        BadSheet{"NoKeyColumn", "id,English,German\ngood,Hi,Hallo\n", 1, "no \"key\" column"},
        BadSheet{"NoEnglishColumn", "key,Czech,German,Latin\ngood,Ahoj,Hallo,Salve\n", 1,
                 "no \"English\" column"},
        BadSheet{"EmptyColumnName", "key,English,\ngood,Hi,x\n", 1, "column 3 has no name"},
        BadSheet{"RepeatedColumn", "key,English,German,German\ngood,Hi,a,b\n", 1, "\"German\" twice"},
        BadSheet{"TooFewCells", "key,English,German\ngood,Hi,Hallo\nshort,Hi\n", 3,
                 "expected 3 cells, found 2"},
        BadSheet{"TooManyCells", "key,English\ngood,Hi\nlong,Hi,there\n", 3, "expected 2 cells, found 3"},
        BadSheet{"UnquotedCommaInText", "key,English\ngood,Hi\nc,Wood, stone\n", 3,
                 "expected 2 cells, found 3"},
        BadSheet{"LineCountsQuotedNewlines", "key,English\ngood,\"a\nb\nc\"\nshort\n", 5, "expected 2 cells"},
        BadSheet{"UnterminatedQuote", "key,English\ngood,Hi\nopen,\"never closed\nmore\nlines\n", 3,
                 "unterminated quote"},
        BadSheet{"TextAfterClosingQuote", "key,English\ngood,Hi\nx,\"quoted\"tail\n", 3,
                 "after a closing quote"},
        BadSheet{"DuplicateInSheet", "key,English\ngood,Hi\nother,x\ngood,Again\n", 4,
                 "duplicate key \"good\" (first at line 2)"},
        BadSheet{"DuplicateOfEarlierSheet", "key,English\ngood,Hi\nexisting,New\n", 3,
                 "duplicate key \"existing\" (already in first.csv:2)"},
        BadSheet{"EmptyKey", "key,English\ngood,Hi\n,Orphan text\n", 3, "empty key"},
        BadSheet{"KeyWithEdgeSpace", "key,English\ngood,Hi\n game.wood ,Wood\n", 3, "whitespace"},
        BadSheet{"InvalidUtf8", "key,English\ngood,Hi\nlatin1,Caf\xE9\n", 3, "not valid UTF-8"},
        BadSheet{"Utf16", std::string("\xFF\xFEk\0e\0y\0", 8), 1, "not valid UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
