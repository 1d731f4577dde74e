// The disaster banner in the game as the driver plays it: a strike of the disaster engine shows its
// line in `state`, a `tap` on it selects the tile, and on screen it lies over the top of the map,
// inside the canvas, clear of the HUD's top row and of the bottom strip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "InProcessHeadless.h"
#include "engine/sdl/Png.h"
#include "model/Disaster.h"
#include "play/EventManager.h"

namespace fs = std::filesystem;

namespace {

using kemet::Disaster;
using kemet::EventManager;
using Json = nlohmann::json;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Shot Take(kemet::fixtures::InProcessHeadless& game, const std::string& name) {
    const fs::path png =
        fs::temp_directory_path() / ("kemet-banner-" + name + "-" + std::to_string(::getpid()) + ".png");
    Json reply = game.Send(R"({"cmd":"screenshot","path":")" + png.string() + R"("})");
    EXPECT_EQ(reply["ok"], true) << reply;
    Shot s;
    std::string error;
    EXPECT_TRUE(engine::ReadPng(png.string(), &s.w, &s.h, &s.px, &error)) << error;
    fs::remove(png);
    return s;
}

// Lets the countdown run out with the given kind chosen, as ten seconds after its warning.
void StrikeSoon(Disaster kind) {
    EventManager* events = EventManager::current;
    ASSERT_NE(events, nullptr);
    events->selectedDisaster = kind;
    events->time = 0.01f;
}

}  // namespace

TEST(DisasterBannerDriverTest, AStrikeShowsItsLineInStateAndATapSelectsItsTile) {
    kemet::fixtures::InProcessHeadless game("", /*noStory=*/true);
    // Alexandria strikes two tiles at a low risk less one; a second lets the risks be scanned first.
    ASSERT_EQ(game.Send(R"({"cmd":"start","level":8})")["ok"], true);
    ASSERT_EQ(game.Send(R"({"cmd":"advance","seconds":1})")["ok"], true);
    Json state = game.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(state["banner"].is_null());
    EXPECT_EQ(game.Send(R"({"cmd":"tap","banner":true})")["error"], "no disaster banner on screen");

    StrikeSoon(Disaster::Fire);
    ASSERT_EQ(game.Send(R"({"cmd":"advance","seconds":0.1})")["ok"], true);
    state = game.Send(R"({"cmd":"state"})");
    const Json banner = state["banner"];
    ASSERT_TRUE(banner.is_object()) << state.dump();
    EXPECT_EQ(banner["kind"], "fire");
    const int x = banner["x"], y = banner["y"];
    bool burning = false;
    for (const Json& c : state["map"]["cells"])
        if (c["x"] == x && c["y"] == y) burning = c["fire"];
    EXPECT_TRUE(burning) << "the line names a cell that is not on fire: " << banner.dump();
    const std::string text = banner["text"];
    const std::string place = " (" + std::to_string(y + 1) + ", " + std::to_string(x + 1) + ")";
    EXPECT_EQ(text.rfind("Fire at ", 0), 0u) << text;
    EXPECT_NE(text.find(place), std::string::npos) << text;
    // Listed as the labels and the buttons are, so a script finds it either way.
    EXPECT_EQ(state["labels"]["DisasterBannerText"], text);
    bool listed = false;
    for (const Json& b : state["buttons"])
        listed = listed || b == "DisasterBanner";
    EXPECT_TRUE(listed);

    EXPECT_EQ(game.Send(R"({"cmd":"tap","banner":false})")["error"], "\"banner\" must be true");
    ASSERT_EQ(game.Send(R"({"cmd":"tap","banner":true})")["ok"], true);
    state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["selected"], Json::array({x, y}));
}

TEST(DisasterBannerDriverTest, OnScreenItCoversNeitherTheTopRowNorTheBottomStrip) {
    kemet::fixtures::InProcessHeadless game("", /*noStory=*/true);
    ASSERT_EQ(game.Send(R"({"cmd":"start","level":8})")["ok"], true);
    ASSERT_EQ(game.Send(R"({"cmd":"advance","seconds":1})")["ok"], true);
    const Shot before = Take(game, "before");
    // A fire: a plague would take a person at once and the counters would change with it.
    StrikeSoon(Disaster::Fire);
    ASSERT_EQ(game.Send(R"({"cmd":"advance","seconds":0.05})")["ok"], true);
    ASSERT_TRUE(game.Send(R"({"cmd":"state"})")["banner"].is_object());
    const Shot after = Take(game, "after");
    ASSERT_EQ(before.w, 540);
    ASSERT_EQ(before.h, 960);
    ASSERT_EQ(after.w, before.w);

    // The plate is the band of rows that changed across most of the width; the burning tile and the
    // fire gauge change too, in smaller patches.
    int plateTop = before.h, plateBottom = -1, plateRows = 0;
    bool topRowChanged = false;
    for (int y = 0; y < before.h; ++y) {
        int changed = 0;
        for (int x = 0; x < before.w; ++x)
            changed += before.At(x, y) != after.At(x, y);
        // The counters and the goal line end at row 120.
        if (y < 120 && changed > 0) topRowChanged = true;
        if (changed <= before.w * 3 / 4) continue;
        plateTop = std::min(plateTop, y);
        plateBottom = std::max(plateBottom, y);
        ++plateRows;
    }
    EXPECT_FALSE(topRowChanged) << "the banner covers the counters or the goal line";
    // One band some 40 rows high, inside the screen.
    EXPECT_GT(plateRows, 30);
    EXPECT_EQ(plateBottom - plateTop + 1, plateRows);
    // Under the gauges (which end at row 178), over the map, above its bottom edge at row 680, under
    // which the name line, the tile's actions and the lists lie.
    EXPECT_GT(plateTop, 178) << "the banner covers the gauges";
    EXPECT_LT(plateBottom, 680) << "the banner reaches into the bottom strip";
}
