// The weekly challenge in the headless mode: started for a ticket as the panel's start does, refused
// without one, quit and continued from its save, and the week in play in the state.
#include <gtest/gtest.h>

#include "InProcessHeadless.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"

using kemet::fixtures::InProcessHeadless;

TEST(ChallengeCommandsTest, StartedForATicketQuitAndContinuedInItsWeek) {
    InProcessHeadless h;  // 22 December 2026: ISO week 52; a new player holds the welcome tickets
    auto ok = [&h](const std::string& line) {
        nlohmann::json r = h.Send(line);
        EXPECT_TRUE(r["ok"].get<bool>()) << line << " -> " << r.dump();
        return r;
    };
    EXPECT_EQ(ok(R"({"cmd":"state"})")["challengeWeek"], nullptr);
    EXPECT_EQ(ok(R"({"cmd":"challenge"})")["level"], -1);
    nlohmann::json state = ok(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["level"], -1);
    EXPECT_EQ(state["challengeWeek"], 52);
    EXPECT_EQ(state["clock"]["years"], 1900);  // week 52's start year
    EXPECT_EQ(state["goals"]["woodGoal"], 1000);
    EXPECT_EQ(ok(R"({"cmd":"setting","key":"ticket"})")["value"], 2);

    h.SkipTheStory();
    ok(R"({"cmd":"press","button":"OpenMenuPanel"})");
    ok(R"({"cmd":"press","button":"QuitGame"})");
    ok(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(ok(R"({"cmd":"continue","challenge":true})")["level"], -1);
    state = ok(R"({"cmd":"state"})");
    EXPECT_EQ(state["challengeWeek"], 52);
    EXPECT_EQ(state["goals"]["woodGoal"], 1000);
    EXPECT_EQ(ok(R"({"cmd":"setting","key":"ticket"})")["value"], 2);  // continuing is free
}

TEST(ChallengeCommandsTest, WithoutATicketTheStartIsRefusedAndNothingIsTaken) {
    InProcessHeadless h;
    kemet::settings::SetCurrencyCount(h.services->settings(), kemet::CurrencyType::ticket, 0);
    nlohmann::json r = h.Send(R"({"cmd":"challenge"})");
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(r["error"], "the challenge cannot be started: no ticket left");
    EXPECT_EQ(h.Send(R"({"cmd":"state"})")["scene"], "menu");
    EXPECT_EQ(h.Send(R"({"cmd":"setting","key":"ticket"})")["value"], 0);
    r = h.Send(R"({"cmd":"continue","challenge":true})");
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(r["error"], "no saved challenge");
}
