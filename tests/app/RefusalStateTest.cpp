// The headless driver's state names the refusal line while it shows, so a script or the balance bot
// reads why a move was refused.
#include <gtest/gtest.h>

#include "InProcessHeadless.h"

namespace kemet {
namespace {

using Json = nlohmann::json;

TEST(RefusalStateTest, StateCarriesTheLineWhileItShows) {
    fixtures::InProcessHeadless h("", /*noStory=*/true);
    ASSERT_EQ(h.Send(R"({"cmd":"start","level":0})")["ok"], true);
    Json state = h.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(state["refusal"].is_null());

    // A fog cell with no explored cell beside it.
    Json far;
    for (const Json& c : state["map"]["cells"]) {
        if (c["explored"]) continue;
        bool beside = false;
        for (const Json& o : state["map"]["cells"]) {
            const int dx = o["x"].get<int>() - c["x"].get<int>(), dy = o["y"].get<int>() - c["y"].get<int>();
            if (o["explored"] && std::abs(dx) + std::abs(dy) == 1) beside = true;
        }
        if (!beside) {
            far = c;
            break;
        }
    }
    ASSERT_FALSE(far.is_null());
    ASSERT_EQ(h.Send(Json{{"cmd", "tap"}, {"x", far["x"]}, {"y", far["y"]}}.dump())["ok"], true);
    h.Send(R"({"cmd":"advance","seconds":0.1})");
    state = h.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["refusal"], "Too far: explore next to known land");
    EXPECT_EQ(state["labels"]["RefusalText"], "Too far: explore next to known land");

    h.Send(R"({"cmd":"advance","seconds":3})");
    state = h.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(state["refusal"].is_null());
    EXPECT_FALSE(state["labels"].contains("RefusalText"));
}

}  // namespace
}  // namespace kemet
