// A tap shows the tile's actions, and the frame after it lays them out in a row: the driver presses them
// where that frame draws them, not where they stood before it (all on one spot, one over the other).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InProcessHeadless.h"

namespace kemet {
namespace {

using Json = nlohmann::json;
using fixtures::InProcessHeadless;

bool Listed(InProcessHeadless& h, const std::string& button) {
    const Json state = h.Send(R"({"cmd":"state"})");
    const auto& names = state["buttons"];
    return std::find(names.begin(), names.end(), button) != names.end();
}

TEST(PressLayoutTest, ATilesActionsArePressedWhereTheyWillBeDrawn) {
    InProcessHeadless h("", /*noStory=*/true);
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    // Seed 3: an orchard beside the camp's explored plain.
    ASSERT_EQ(h.Send(R"({"cmd":"tap","x":5,"y":5})")["ok"], true);
    ASSERT_EQ(h.Send(R"({"cmd":"press","button":"discoverButton"})")["ok"], true);
    ASSERT_EQ(h.Send(R"({"cmd":"tap","x":5,"y":5})")["ok"], true);
    EXPECT_TRUE(Listed(h, "chopButton"));
    const Json harvest = h.Send(R"({"cmd":"press","button":"harvestButton"})");
    EXPECT_EQ(harvest["ok"], true) << harvest.dump();
}

}  // namespace
}  // namespace kemet
