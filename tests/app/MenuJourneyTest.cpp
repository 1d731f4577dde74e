// A player's whole way through the menu in the headless mode: named once, a region chosen on the map,
// started, won, and back in the menu with the next region selected and the best time shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "InProcessHeadless.h"

namespace fs = std::filesystem;
using kemet::fixtures::InProcessHeadless;

namespace {

// The shipped content with Saqqara won as soon as its goal is looked at: 20 food, and it starts with 25.
fs::path QuickWinContent(const fs::path& dir) {
    const fs::path shipped = fs::path(KEMET_SOURCE_DIR) / "content";
    fs::copy(shipped, dir, fs::copy_options::recursive);
    const fs::path level = dir / "levels" / "0_saqqara.json";
    // The level is read whole into memory first. Opening the same file for writing empties it, so
    // reading and writing cannot overlap.
    std::stringstream text;
    text << std::ifstream(level).rdbuf();
    // If the pattern finds nothing, regex_replace returns the text unchanged. The level then keeps
    // its shipped goal, and the journey below stops at its isCompleted check rather than here.
    std::ofstream(level) << std::regex_replace(text.str(), std::regex("\"foodGoal\": *150"),
                                               "\"foodGoal\": 20");
    return dir;
}

// The state names the buttons that can be pressed now, so a button covered by a panel counts as
// absent.
bool Lists(const nlohmann::json& state, const std::string& button) {
    for (const auto& b : state["buttons"])
        if (b == button) return true;
    return false;
}

}  // namespace

TEST(MenuJourneyTest, FromTheMenuToAWinAndBackOnTheNextRegion) {
    InProcessHeadless::Folder content;
    // The copy creates this folder itself. The Folder object still holds the path and removes it
    // at the end, and being declared before the driver it outlives everything that reads the
    // content.
    fs::remove_all(content.path);
    InProcessHeadless h(QuickWinContent(content.path).string());
    // Sends a line that must succeed and hands back the reply. EXPECT lets the journey go on after
    // a failure, and the message shows both the line and the answer.
    auto ok = [&h](const std::string& line) {
        nlohmann::json r = h.Send(line);
        EXPECT_TRUE(r["ok"].get<bool>()) << line << " -> " << r.dump();
        return r;
    };

    h.LetTheMenuSettle();
    nlohmann::json state = ok(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], "menu");
    EXPECT_FALSE(Lists(state, "OpenCampaignStartOptions")) << "under the name panel";
    EXPECT_TRUE(Lists(state, "AcceptName")) << "the first start asks for a name";
    // Typing needs no press on the field first: the reply names the input that took the text.
    EXPECT_EQ(ok(R"({"cmd":"type","text":"Hatshepsut"})")["input"], "NameInput");
    EXPECT_EQ(ok(R"({"cmd":"state"})")["labels"]["NameInput"], "Hatshepsut");
    ok(R"({"cmd":"press","button":"AcceptName"})");
    EXPECT_FALSE(Lists(ok(R"({"cmd":"state"})"), "AcceptName"));

    ok(R"({"cmd":"press","button":"OpenCampaignStartOptions"})");
    state = ok(R"({"cmd":"state"})");
    EXPECT_TRUE(Lists(state, "saqqara"));
    EXPECT_FALSE(Lists(state, "busiris")) << "not open before Saqqara is won";
    ok(R"({"cmd":"press","button":"saqqara"})");
    ok(R"({"cmd":"press","button":"StartCampaign"})");
    // Long enough to get past the loading screen of 1.5 s and for the lowered goal to be checked.
    ok(R"({"cmd":"advance","seconds":3})");
    state = ok(R"({"cmd":"state"})");
    ASSERT_EQ(state["scene"], "game");
    // The rest of the journey needs the win screen, so an unfinished level ends the test here and
    // prints its stats.
    ASSERT_TRUE(state["isCompleted"].get<bool>()) << state["stats"].dump();

    ok(R"({"cmd":"advance","seconds":3})");  // the win screen's way back pops in last
    ok(R"({"cmd":"press","button":"menuButton"})");
    ok(R"({"cmd":"advance","seconds":0.1})");
    state = ok(R"({"cmd":"state"})");
    ASSERT_EQ(state["scene"], "menu");
    EXPECT_EQ(state["labels"]["campaignHeaderText"], "Busiris") << "the way on is one tap";
    EXPECT_TRUE(Lists(state, "StartCampaign"));
    // Busiris is the selected region now, so Saqqara has to be chosen again before its best time
    // can be read.
    ok(R"({"cmd":"press","button":"saqqara"})");
    state = ok(R"({"cmd":"state"})");
    const std::string best = state["labels"]["campaignHighScoreText"];
    // Only the form is checked, not the figure: "2.5 years" fits, while "2 years" or an empty
    // label does not.
    EXPECT_TRUE(std::regex_match(best, std::regex("[0-9]+\\.[0-9] years"))) << best;

    // Nothing to continue after a win, and the menu says so instead of failing later.
    nlohmann::json cont = h.Send(R"({"cmd":"continue"})");
    // Sent directly rather than through ok, because a refusal is the right answer here.
    EXPECT_FALSE(cont["ok"].get<bool>());
    EXPECT_EQ(cont["error"], "no saved campaign game");
}

TEST(MenuJourneyTest, StartWorksFromTheMenuOnlyAndQuitLeavesTheApp) {
    InProcessHeadless h;
    // Named first: until then the name panel covers the menu's Quit.
    h.Send(R"({"cmd":"type","text":"Ramses"})");
    ASSERT_TRUE(h.Send(R"({"cmd":"press","button":"AcceptName"})")["ok"].get<bool>());
    // The data folder is new and no region has been won, yet level 2 starts: this command does not
    // wait for earlier wins as the menu's map does.
    EXPECT_TRUE(h.Send(R"({"cmd":"start","level":2})")["ok"].get<bool>());
    nlohmann::json again = h.Send(R"({"cmd":"start","level":0})");
    EXPECT_FALSE(again["ok"].get<bool>());
    EXPECT_EQ(again["error"], "a level is running: quit to the menu first");
    // The loading screen and the story cover the HUD, and a press on a covered button is refused.
    h.SkipTheStory();
    EXPECT_TRUE(h.Send(R"({"cmd":"press","button":"OpenMenuPanel"})")["ok"].get<bool>());
    EXPECT_TRUE(h.Send(R"({"cmd":"press","button":"QuitGame"})")["ok"].get<bool>());
    h.Send(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["scene"], "menu") << "quitting a level comes back to the menu";
    // Coming back opens the menu anew, so its buttons slide in once more before they can be
    // pressed.
    h.LetTheMenuSettle();
    // The same button name serves both places: inside a level it led back to the menu, and in the
    // menu it asks the app to quit.
    const nlohmann::json quit = h.Send(R"({"cmd":"press","button":"QuitGame"})");
    EXPECT_TRUE(quit["ok"].get<bool>()) << quit.dump();
    // The session's quit callback only sets a request on the driver, so the test can read it here
    // while everything is still alive.
    EXPECT_TRUE(h.driver->quitRequested());
}

// The back key as a script presses it: one panel a press in the menu and in a level, taking no game
// time.
TEST(MenuJourneyTest, TheBackKeyClosesWhatIsOpenOneAPress) {
    InProcessHeadless h("", /*noStory=*/true);
    // Asks for a new state at each call, so the names are those that can be pressed after the
    // latest command.
    auto buttons = [&h] {
        const nlohmann::json state = h.Send(R"({"cmd":"state"})");
        std::vector<std::string> names;
        for (const auto& b : state["buttons"])
            names.push_back(b.get<std::string>());
        return names;
    };
    auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    h.Send(R"({"cmd":"type","text":"Ramses"})");
    ASSERT_TRUE(h.Send(R"({"cmd":"press","button":"AcceptName"})")["ok"].get<bool>());
    h.LetTheMenuSettle();
    ASSERT_TRUE(h.Send(R"({"cmd":"press","button":"OpenSettingsPanel"})")["ok"].get<bool>());
    // The panel must be seen open first. Otherwise its absence after the back key would prove
    // nothing.
    ASSERT_TRUE(has(buttons(), "CloseSettingsPanel"));
    ASSERT_TRUE(h.Send(R"({"cmd":"back"})")["ok"].get<bool>());
    EXPECT_FALSE(has(buttons(), "CloseSettingsPanel")) << "the back key closed the settings";
    // The menu behind the settings is within reach again, so one press closed one panel and went
    // no further.
    EXPECT_TRUE(has(buttons(), "OpenCampaignStartOptions"));

    ASSERT_TRUE(h.Send(R"({"cmd":"start","level":0})")["ok"].get<bool>());
    h.Send(R"({"cmd":"advance","seconds":1})");
    // Read before the in-game menu opens, so the comparison at the end spans opening it, the back
    // key and the state commands between.
    const double before = h.Send(R"({"cmd":"state"})")["clock"]["seconds"].get<double>();
    ASSERT_TRUE(h.Send(R"({"cmd":"press","button":"OpenMenuPanel"})")["ok"].get<bool>());
    ASSERT_TRUE(has(buttons(), "QuitGame"));
    ASSERT_TRUE(h.Send(R"({"cmd":"back"})")["ok"].get<bool>());
    EXPECT_FALSE(has(buttons(), "QuitGame")) << "the back key closed the in-game menu";
    // Compared exactly, without a tolerance: even one frame of game time would change the value.
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["clock"]["seconds"].get<double>(), before);
}
