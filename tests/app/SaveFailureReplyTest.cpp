// A save that fails is never silent: the command that saved answers {"ok":false} with the reason, the
// HUD's failed marker slides in, and quitting stays in the level once so the player sees it. A save
// that reads fine but names a level the game does not have is set aside like an unreadable one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "InProcessHeadless.h"
#include "engine/core/Engine.h"

using namespace kemet;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const char* kOpenMenu = R"({"cmd":"press","button":"OpenMenuPanel"})";
const char* kQuit = R"({"cmd":"press","button":"QuitGame"})";

}  // namespace

TEST(SaveFailureReplyTest, AQuitWhoseSaveFailsSaysSoAndStaysOnce) {
    fixtures::InProcessHeadless h;
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    // A folder where the save file goes: the atomic rename onto it cannot succeed.
    fs::create_directories(h.data.path / "campaign_save.json" / "in-the-way");

    h.SkipTheStory();
    ASSERT_EQ(h.Send(kOpenMenu)["ok"], true);
    const Json first = h.Send(kQuit);
    EXPECT_EQ(first["ok"], false);
    EXPECT_NE(first.value("error", "").find("could not be saved"), std::string::npos) << first.dump();
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["scene"], "game") << "the player must see the failure first";

    engine::Object* marker = h.engine->Find("SaveFailedIndicator");
    ASSERT_NE(marker, nullptr);
    const float hidden = marker->transform.localPosition.x;
    // The marker slides in on real time: the paused game does not hold it back.
    h.Send(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_LT(marker->transform.localPosition.x, hidden);

    const Json second = h.Send(kQuit);
    EXPECT_EQ(second["ok"], false);
    h.Send(R"({"cmd":"advance","seconds":0.1})");  // the menu scene loads at the end of the frame
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["scene"], "menu") << "a second quit leaves all the same";
}

TEST(SaveFailureReplyTest, ASaveOfAnUnknownLevelIsSetAside) {
    fixtures::InProcessHeadless h;
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    h.SkipTheStory();
    ASSERT_EQ(h.Send(kOpenMenu)["ok"], true);
    ASSERT_EQ(h.Send(kQuit)["ok"], true);
    h.Send(R"({"cmd":"advance","seconds":0.1})");
    const fs::path save = h.data.path / "campaign_save.json";
    ASSERT_TRUE(fs::exists(save));
    Json record;
    std::ifstream(save) >> record;
    record["levelID"] = 42;
    std::ofstream(save) << record.dump();

    const Json reply = h.Send(R"({"cmd":"continue"})");
    EXPECT_EQ(reply["ok"], false);
    const std::string error = reply.value("error", "");
    EXPECT_NE(error.find("level 42"), std::string::npos) << error;
    EXPECT_NE(error.find("set aside"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(save));
    EXPECT_TRUE(fs::exists(h.data.path / "campaign_save.json.corrupt"));
    // Nothing left to try again and again.
    EXPECT_NE(h.Send(R"({"cmd":"continue"})").value("error", "").find("no saved campaign game"),
              std::string::npos);
}

// The driver's labels are what the player can read: the save markers wait off the canvas and are not
// listed ("Not saved!" used to show at every level start), and labels sharing a name ("Text",
// "Value") are told apart by their parents instead of the last one drawn winning.
TEST(SaveFailureReplyTest, TheLabelsListOnlyWhatIsOnTheCanvasEachUnderItsOwnKey) {
    fixtures::InProcessHeadless h("", /*noStory=*/true);
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    ASSERT_EQ(h.Send(R"({"cmd":"advance","seconds":1})")["ok"], true);
    const Json labels = h.Send(R"({"cmd":"state"})")["labels"];
    for (const auto& [key, text] : labels.items()) {
        EXPECT_NE(text, "Not saved!") << key;
        EXPECT_NE(text, "Game saved") << key;
    }
    EXPECT_EQ(labels.value("Population/Value", ""), "8") << labels.dump();
    EXPECT_EQ(labels.value("Food/Value", ""), "25") << labels.dump();
    EXPECT_FALSE(labels.contains("Value")) << "a shared name alone says nothing: " << labels.dump();
}
