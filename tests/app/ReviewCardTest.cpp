// The desktop's "Enjoying Kemet?" card never covers a control, played through the headless driver,
// whose press is refused for a button under something: after a win the menu opens on the campaign map
// with the card due, and every control of the map stays reachable while the card waits; back on the
// main menu the card is out, between the title and the buttons, and every button there is reachable;
// opening the map again sends it aside until the place is clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessHeadless.h"
#include "model/SettingsKeys.h"

namespace fs = std::filesystem;
using kemet::fixtures::InProcessHeadless;
using Json = nlohmann::json;

namespace {

// The shipped content with Saqqara won as soon as its goal is looked at.
fs::path QuickSaqqara(const fs::path& dir) {
    fs::copy(fs::path(KEMET_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    const fs::path level = dir / "levels" / "0_saqqara.json";
    std::stringstream text;
    text << std::ifstream(level).rdbuf();
    std::ofstream(level) << std::regex_replace(text.str(), std::regex("\"foodGoal\": *[0-9]+"),
                                               "\"foodGoal\": 1");
    return dir;
}

struct Box {
    double x, y, w, h;
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

class ReviewCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(content.path);
        game = std::make_unique<InProcessHeadless>(QuickSaqqara(content.path).string());
    }

    Json Ok(const std::string& line) {
        Json reply = game->Send(line);
        EXPECT_TRUE(reply["ok"].get<bool>()) << line << " -> " << reply.dump();
        return reply;
    }
    void Press(const std::string& button) { Ok(R"({"cmd":"press","button":")" + button + "\"}"); }
    void Advance(double seconds) { Ok(R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}"); }
    std::vector<std::string> Pressable() {
        std::vector<std::string> names;
        const Json state = Ok(R"({"cmd":"state"})");
        for (const Json& b : state["buttons"])
            names.push_back(b.get<std::string>());
        return names;
    }
    bool CanPress(const std::string& name) {
        for (const std::string& b : Pressable())
            if (b == name) return true;
        return false;
    }
    std::optional<Box> Where(const std::string& name) {
        const Json reply = game->Send(R"({"cmd":"where","name":")" + name + "\"}");
        if (!reply.value("ok", false)) return std::nullopt;
        const Json& r = reply["rect"];
        return Box{r[0], r[1], r[2], r[3]};
    }
    // Every named control can be pressed where it is drawn, and none is drawn under the card if it is out.
    void AllReachable(const std::vector<std::string>& names) {
        const std::optional<Box> card = Where("ReviewCard");
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(CanPress(name)) << Ok(R"({"cmd":"state"})")["buttons"].dump();
            if (!card) continue;
            const std::optional<Box> at = Where(name);
            ASSERT_TRUE(at.has_value());
            EXPECT_FALSE(at->Overlaps(*card)) << "drawn under the card";
        }
    }

    InProcessHeadless::Folder content;
    std::unique_ptr<InProcessHeadless> game;
};

const std::vector<std::string> kMapControls = {"CloseCampaignPanel", "StartCampaign", "OpenLeaderboardPanel",
                                               "saqqara", "busiris"};
const std::vector<std::string> kMainMenu = {"OpenCampaignStartOptions",
                                            "OpenChallengeStartOptions",
                                            "OpenSettingsPanel",
                                            "QuitGame",
                                            "OpenQuestPanel",
                                            "OpenShopPanel",
                                            "OpenAdPanel"};

TEST_F(ReviewCardTest, TheCardWaitsWhileTheMapAfterAWinHasAControlWhereItWouldBe) {
    game->LetTheMenuSettle();
    Ok(R"({"cmd":"type","text":"Hatshepsut"})");
    Press("AcceptName");
    Ok(R"({"cmd":"start","level":0})");
    Advance(3);
    ASSERT_TRUE(Ok(R"({"cmd":"state"})")["isCompleted"].get<bool>());
    Advance(3);  // the win screen's way back pops in last
    Press("menuButton");
    Advance(0.1);
    ASSERT_TRUE(CanPress("StartCampaign")) << "the menu opens on the map after a win";

    // The card is due (Saqqara won, never asked); for as long as the store's card would stay up, the
    // map's every control stays where a finger reaches it.
    for (int second = 0; second < 22; second += 2) {
        SCOPED_TRACE(second);
        AllReachable(kMapControls);
        EXPECT_FALSE(CanPress("RateKemet"));
        Advance(2);
    }
    Press("OpenLeaderboardPanel");
    Press("CloseLeaderboardPanel");
    Press("busiris");
    AllReachable(kMapControls);

    // Back on the main menu the card is out, and in nobody's way.
    Press("CloseCampaignPanel");
    Advance(0.1);
    EXPECT_TRUE(CanPress("RateKemet"));
    EXPECT_TRUE(CanPress("NotNow"));
    AllReachable(kMainMenu);

    // Opening the map again sends it aside; the map's controls are all there.
    Press("OpenCampaignStartOptions");
    Advance(0.1);
    EXPECT_FALSE(CanPress("RateKemet"));
    AllReachable(kMapControls);
    Press("CloseCampaignPanel");
    Advance(0.1);
    Press("NotNow");
    Advance(0.1);
    EXPECT_EQ(kemet::settings::Get(game->services->settings(), kemet::settings::reviewCount), 1);
}

}  // namespace
