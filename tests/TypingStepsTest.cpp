// How a line is typed out: a code point a step, so no letter is ever split; markup the labels understand
// goes in whole, so half a tag never shows; anything that is not markup is typed like letters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "ui/TypingSteps.h"

namespace kemet {
namespace {

struct StepsCase {
    const char* name;
    std::string line;
    std::vector<std::string> shown;  // the text after each step
};

void PrintTo(const StepsCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingStepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(TypingStepsTest, ShowsTheseTextsInTurn) {
    const StepsCase& c = GetParam();
    std::vector<std::string> shown;
    for (std::size_t end : TypingSteps(c.line))
        shown.push_back(c.line.substr(0, end));
    EXPECT_EQ(shown, c.shown);
}

const StepsCase kCases[] = {
    {"ascii", "Tap", {"T", "Ta", "Tap"}},
    {"czech letters of two bytes", "kůň", {"k", "ků", "kůň"}},
    {"russian letters", "жёлт", {"ж", "жё", "жёл", "жёлт"}},
    {"a letter outside the basic plane", "a𓂀b", {"a", "a𓂀", "a𓂀b"}},
    {"a bold tag in one step", "<b>Go</b>!", {"<b>", "<b>G", "<b>Go", "<b>Go</b>", "<b>Go</b>!"}},
    {"an icon in one step", "5 <sprite name=\"wood\">", {"5", "5 ", "5 <sprite name=\"wood\">"}},
    {"a closing tag with nothing open is letters", "</b>", {"<", "</", "</b", "</b>"}},
    {"a lone angle bracket is a letter", "a<b", {"a", "a<", "a<b"}},
    {"the two characters of a line break in one step", "a\\nb", {"a", "a\\n", "a\\nb"}},
    {"a broken byte is a step of its own", "a\xC3z", {"a", "a\xC3", "a\xC3z"}},
    {"a letter cut short by the end is one step", "a\xE2\x82", {"a", "a\xE2\x82"}},
    {"each byte of an overlong form is a step", "\xC0\xAFz", {"\xC0", "\xC0\xAF", "\xC0\xAFz"}},
    {"nothing", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, TypingStepsTest, ::testing::ValuesIn(kCases), test::CaseName<StepsCase>);

}  // namespace
}  // namespace kemet
