/*
 * Checks that parseForm turns a form body into decoded key and value pairs, and that it rejects
 * the whole body when one escape is broken. A key without a value yields an empty one, and
 * repeated keys are all kept so that the caller can count them.
 */
#include <gtest/gtest.h>

#include "FormData.h"

namespace kemet::scores {
namespace {

TEST(ScoreServerForm, DecodesEscapesAndPlus) {
    const auto p = parseForm("playerName=Tom+%26+Jerry&score=12%2C5&empty=&flag&campaign=3");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->find("playerName")->second, "Tom & Jerry");
    EXPECT_EQ(p->find("score")->second, "12,5");
    EXPECT_EQ(p->find("empty")->second, "");
    EXPECT_EQ(p->find("flag")->second, "");
    EXPECT_EQ(p->count("campaign"), 1u);
}

TEST(ScoreServerForm, KeepsRepeatedKeysSoTheyCanBeRefused) {
    const auto p = parseForm("a=1&a=2");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count("a"), 2u);
}

TEST(ScoreServerForm, MalformedEscapesAreRefused) {
    // Covers an escape cut short, one with letters that are not hex digits, one in a key, and one
    // after a good pair.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%=1", "a=b&c=%G0"})
        EXPECT_FALSE(parseForm(bad)) << bad;
    EXPECT_EQ(percentDecode("%C5%A0"), std::optional<std::string>("\xC5\xA0"));
}

}  // namespace
}  // namespace kemet::scores
