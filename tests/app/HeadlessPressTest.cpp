// The driver's "press" goes where a finger goes: a button under another panel, off the screen or
// behind the loading screen is refused, naming what is in the way, and is missing from the state's
// buttons; once that is out of the way the same press works.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InProcessHeadless.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

using Json = nlohmann::json;
using fixtures::InProcessHeadless;

const char* kName = R"({"cmd":"type","text":"Ramses"})";
const char* kAccept = R"({"cmd":"press","button":"AcceptName"})";
const char* kSettle = R"({"cmd":"advance","seconds":1.2})";

struct Case {
    const char* name;
    bool noStory;
    std::vector<std::string> before;  // every one must be taken
    const char* button;
    const char* error;
    std::vector<std::string> clear;  // what a player does to get at it
};

const Case kCases[] = {
    {"Play behind the settings panel",
     false,
     {kName, kAccept, kSettle, R"({"cmd":"press","button":"OpenSettingsPanel"})"},
     "OpenCampaignStartOptions",
     R"("OpenCampaignStartOptions" is covered by "settingsPanel")",
     {R"({"cmd":"press","button":"CloseSettingsPanel"})"}},
    {"Play behind the name panel",
     false,
     {kSettle},
     "OpenCampaignStartOptions",
     R"("OpenCampaignStartOptions" is covered by "namePanel" (its "AcceptName"))",
     {kName, kAccept}},
    {"Play before the menu has slid up",
     false,
     {kName, kAccept},
     "OpenCampaignStartOptions",
     R"("OpenCampaignStartOptions" is off the screen)",
     {kSettle}},
    {"the in-game menu behind the loading screen",
     false,
     {R"({"cmd":"start","level":0})"},
     "OpenMenuPanel",
     R"("OpenMenuPanel" is covered by "LoadingScreen")",
     {R"({"cmd":"advance","seconds":1.6})", R"({"cmd":"press","button":"SkipDialogue"})"}},
    {"the in-game menu behind the story",
     false,
     {R"({"cmd":"start","level":0})", R"({"cmd":"advance","seconds":1.6})"},
     "OpenMenuPanel",
     R"("OpenMenuPanel" is covered by "DialoguePanel" (its "ContinueDialogue"))",
     {R"({"cmd":"press","button":"SkipDialogue"})"}},
    {"a building on the build list's next page",
     true,
     {R"({"cmd":"start","level":0})", R"({"cmd":"tap","x":3,"y":4})",
      R"({"cmd":"press","button":"buildButton"})"},
     "Sawmill",
     R"("Sawmill" is off the screen)",
     {R"({"cmd":"press","button":"ScrollRight"})"}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessPressTest : public ::testing::TestWithParam<Case> {};

bool Listed(InProcessHeadless& h, const std::string& button) {
    const Json state = h.Send(R"({"cmd":"state"})");
    const auto& names = state["buttons"];
    return std::find(names.begin(), names.end(), button) != names.end();
}

TEST_P(HeadlessPressTest, IsRefusedNamingWhatIsInTheWayUntilItIsGone) {
    const Case& c = GetParam();
    InProcessHeadless h("", c.noStory);
    for (const std::string& line : c.before)
        ASSERT_EQ(h.Send(line)["ok"], true) << line;
    const std::string press = std::string(R"({"cmd":"press","button":")") + c.button + "\"}";
    const Json scene = h.Send(R"({"cmd":"state"})")["scene"];

    const Json refused = h.Send(press);
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], c.error);
    EXPECT_FALSE(Listed(h, c.button)) << "the state lists only what a tap reaches";
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["scene"], scene);

    for (const std::string& line : c.clear)
        ASSERT_EQ(h.Send(line)["ok"], true) << line;
    EXPECT_TRUE(Listed(h, c.button));
    const Json taken = h.Send(press);
    EXPECT_EQ(taken["ok"], true) << taken.dump();
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(, HeadlessPressTest, ::testing::ValuesIn(kCases), test::CaseName<Case>);

}  // namespace
}  // namespace kemet
