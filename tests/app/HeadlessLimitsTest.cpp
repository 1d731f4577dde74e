// What the headless driver refuses before it runs anything: frames too short to advance time, more
// frames than one command may run, and whole numbers that do not fit an int (which would wrap into
// another level or cell), each named in the error.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "InProcessHeadless.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

using Json = nlohmann::json;

struct Case {
    const char* name;
    std::string line;
    std::string error;  // a part of the error; empty: the command succeeds
    int frames = -1;    // frames an accepted advance runs, give or take the float rounding of the last
};

const Case kCases[] = {
    {"a frame that is zero as a float", R"({"cmd":"advance","seconds":1,"dt":1e-17})",
     "\"dt\" must be at least 0.0001"},
    {"a frame just under the shortest", R"({"cmd":"advance","seconds":1,"dt":0.000099})",
     "\"dt\" must be at least 0.0001"},
    {"the shortest frame", R"({"cmd":"advance","seconds":0.5,"dt":0.0001})", "", 5000},
    {"a day at the shortest frame", R"({"cmd":"advance","seconds":86400,"dt":0.0001})",
     "makes 864000000 frames; one command runs at most 5184000 (24 h at 1/60 s)"},
    {"a day and a frame at 1/100 s", R"({"cmd":"advance","seconds":51840.01,"dt":0.01})",
     "one command runs at most 5184000"},
    {"level past int", R"({"cmd":"start","level":4294967296})",
     "\"level\" must be a whole number from -2147483648 to 2147483647, got 4294967296"},
    {"level one past int max", R"({"cmd":"start","level":2147483648})", "\"level\" must be a whole number"},
    {"level one below int min", R"({"cmd":"start","level":-2147483649})", "\"level\" must be a whole number"},
    {"level at uint64 max", R"({"cmd":"start","level":18446744073709551615})",
     "\"level\" must be a whole number"},
    {"level past uint64", R"({"cmd":"start","level":18446744073709551616})",
     "\"level\" must be a whole number"},
    {"level with a fraction", R"({"cmd":"start","level":0.5})", "\"level\" must be a whole number"},
    {"level as text", R"({"cmd":"start","level":"0"})", "\"level\" must be a whole number"},
    {"level missing", R"({"cmd":"start"})", "missing \"level\""},
    {"level at int max", R"({"cmd":"start","level":2147483647})", "no campaign level 2147483647"},
    {"x past int", R"({"cmd":"tap","x":4294967296,"y":0})", "\"x\" must be a whole number"},
    {"y past int", R"({"cmd":"tap","x":0,"y":4294967296})", "\"y\" must be a whole number"},
    {"x below int", R"({"cmd":"tap","x":-4294967296,"y":0})", "\"x\" must be a whole number"},
    {"y with a fraction", R"({"cmd":"tap","x":0,"y":1.5})", "\"y\" must be a whole number"},
    {"x at int min", R"({"cmd":"tap","x":-2147483648,"y":0})", "cell (-2147483648, 0) is outside the map"},
};

// Cases print as their names in gtest's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessLimitsTest : public ::testing::TestWithParam<Case> {};

// Each case runs on a level in play, whose state must be untouched by a refusal.
TEST_P(HeadlessLimitsTest, RefusesWhatItCannotRunAndNamesTheField) {
    const Case& c = GetParam();
    fixtures::InProcessHeadless h;
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":1})")["ok"], true);
    const Json before = h.Send(R"({"cmd":"state"})");

    const Json reply = h.Send(c.line);
    if (c.error.empty()) {
        EXPECT_EQ(reply["ok"], true) << reply.dump();
        EXPECT_NEAR(reply.value("frames", 0), c.frames, 1);
        return;
    }
    EXPECT_EQ(reply["ok"], false);
    const std::string error = reply.value("error", "");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;

    const Json after = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(after["level"], 1) << "a refused start must not start another level";
    EXPECT_EQ(after["frame"], before["frame"]);
    EXPECT_EQ(after["selected"], before["selected"]) << "a refused tap must not select a tile";
    EXPECT_EQ(after["map"], before["map"]);
}

INSTANTIATE_TEST_SUITE_P(Limits, HeadlessLimitsTest, ::testing::ValuesIn(kCases), test::CaseName<Case>);

}  // namespace
}  // namespace kemet
