// Every reply of the headless driver is one line of valid JSON, whatever bytes it has to carry: a
// request that is not JSON (echoed in part), a stored string or a log line that is not UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InProcessHeadless.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

using Json = nlohmann::json;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Case {
    const char* name;
    std::function<void(fixtures::InProcessHeadless&)> before;
    std::string line;
    std::function<void(const Json&)> check;
};

const Case kCases[] = {
    {"not JSON, with bytes that are not UTF-8", nullptr, "\xFF\xFEhello",
     [](const Json& r) {
         EXPECT_EQ(r["ok"], false);
         EXPECT_EQ(r["error"], "not a JSON object: " + kReplacement + kReplacement + "hello");
     }},
    // 79 plain bytes, then a two-byte character across the 80-byte cut.
    {"not JSON, a character across the excerpt's end", nullptr, std::string(79, 'x') + "\xC3\xA9 and more",
     [](const Json& r) {
         EXPECT_EQ(r["ok"], false);
         EXPECT_EQ(r["error"], "not a JSON object: " + std::string(79, 'x'));
     }},
    {"not JSON, a four-byte character across the end", nullptr,
     std::string(78, 'x') + "\xF0\x9F\x90\x8A tail",
     [](const Json& r) { EXPECT_EQ(r["error"], "not a JSON object: " + std::string(78, 'x')); }},
    {"a stored string that is not UTF-8",
     [](fixtures::InProcessHeadless& h) { h.services->settings().SetString("name", "caf\xE9"); },
     R"({"cmd":"setting","key":"name"})",
     [](const Json& r) {
         EXPECT_EQ(r["ok"], true);
         EXPECT_EQ(r["type"], "string");
         EXPECT_EQ(r["value"], "caf" + kReplacement);
     }},
    {"a log line that is not UTF-8", [](fixtures::InProcessHeadless&) { engine::Log::Info("bad \xC3 byte"); },
     R"({"cmd":"log"})",
     [](const Json& r) {
         EXPECT_EQ(r["ok"], true);
         bool found = false;
         for (const Json& line : r["lines"])
             found |= line == "bad " + kReplacement + " byte";
         EXPECT_TRUE(found) << r.dump();
     }},
};

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessRepliesTest : public ::testing::TestWithParam<Case> {};

TEST_P(HeadlessRepliesTest, AreValidJsonWithBadBytesReplaced) {
    const Case& c = GetParam();
    fixtures::InProcessHeadless h;
    if (c.before) c.before(h);
    std::string reply;
    ASSERT_NO_THROW(reply = h.driver->Handle(c.line));
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    Json parsed;
    ASSERT_NO_THROW(parsed = Json::parse(reply)) << reply;
    c.check(parsed);
}

INSTANTIATE_TEST_SUITE_P(Replies, HeadlessRepliesTest, ::testing::ValuesIn(kCases), test::CaseName<Case>);

}  // namespace
}  // namespace kemet
