// The menu's leaderboards against a scripted server: the sixteen requests at menu start, an offline
// menu that sends nothing, the board replies as the campaign panel shows them (medals, the player's own
// row below place 20), one fetched flag per board, boards asked for again only when they came back
// empty, and the player's places reaching the campaign panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "scores/GetScore.h"
#include "scores/SingleLeaderboardItem.h"
#include "support/CaseName.h"
#include "support/FakeHttpClient.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
namespace {

constexpr const char* kBase = "https://scores.test/";

std::string Board(int32_t id) {
    return std::string(kBase) + "kevrit-hs/get_highscore_kevrit.php?campaign=" + std::to_string(id);
}

// One row as the panel shows it: medal or rank, name, years, and whether it is marked as the player's.
struct Shown {
    std::string rank;
    std::string name;
    std::string years;
    bool own = false;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.rank << ", " << s.name << ", " << s.years << (s.own ? ", own" : "") << "}";
}

// Declared first so it outlives the engine's routines that wait on it.
struct HttpFirst {
    engine::FakeHttpClient http;
};

// The real menu on the shipped content with a scripted score server; the player is Tiye, 123456.
struct ScoresMenu : HttpFirst, fixtures::MenuSceneFixture {
    ScoresMenu() {
        // The real art: a row marks the player's own place by its sprite.
        EXPECT_TRUE(sprites.LoadFolder(fixtures::kContentDir / "art"));
        e.services.http = &http;
        settings::Set(settings, settings::scoreServer, kBase);
        settings::Set(settings, settings::playerName, "Tiye");
        settings::Set(settings, settings::playerID, 123456);
        http.Route(kBase, 200, "");  // every board and place empty unless a test says otherwise
        engine::Log::Clear();
    }
    GetScore& scores() { return *e.FindComponent<GetScore>(true); }
    // The menu started and every reply that is not held in.
    void Open() {
        OpenMenu();
        e.Step(0);
    }
    size_t Sent(const std::string& url) const {
        const auto& all = http.Requests();
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.url == url; }));
    }
    std::vector<Shown> Rows() {
        std::vector<Shown> rows;
        for (engine::Object* o : scores().leaderboardHolder->children()) {
            auto* item = o->GetComponent<SingleLeaderboardItem>();
            std::string rank = item->rankText->text;
            if (item->goldIcon->activeSelf()) rank = "gold";
            if (item->silverIcon->activeSelf()) rank = "silver";
            if (item->bronzeIcon->activeSelf()) rank = "bronze";
            rows.push_back({rank, item->nameText->text, item->scoreText->text,
                            item->buttonBackground->sprite == item->playerBackground});
        }
        return rows;
    }
    // The campaign panel on Saqqara, then its board.
    void ShowSaqqarasBoard() {
        ASSERT_TRUE(Press("OpenCampaignStartOptions"));
        ASSERT_TRUE(Press("OpenLeaderboardPanel"));
    }
};

struct ReplyCase {
    const char* name;
    std::string body;
    std::vector<Shown> rows;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class GetScoreTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_F(GetScoreTest, SixteenRequestsGoOutAtOnceWhenTheMenuStarts) {
    ScoresMenu f;
    f.http.SetHeld(true);
    f.OpenMenu();
    std::set<std::string> urls;
    for (const auto& r : f.http.Requests())
        urls.insert(r.url);
    std::set<std::string> expected = {
        Board(522026),
        Board(512026),
        Board(502026),
        Board(492026),
        Board(482026),
        std::string(kBase) + "kevrit-hs/get_player_position_kevrit.php?player='Tiye'&id=123456",
        std::string(kBase) +
            "kevrit-hs/get_player_position_campaign_kevrit.php?player='Tiye'&id=123456&campaign=522026"};
    for (int32_t region = 0; region < 9; ++region)
        expected.insert(Board(region));
    EXPECT_EQ(urls, expected);
    EXPECT_EQ(f.http.Requests().size(), 16u);
    EXPECT_EQ(f.http.InFlight(), 16u) << "none waits for another";
}

TEST_F(GetScoreTest, AnOfflineMenuSendsNothingAndItsBoardsSaySo) {
    struct Case {
        const char* url;
        size_t warnings;
    };
    for (const Case& c : {Case{"", 0}, Case{"http://scores.example/", 1}}) {
        SCOPED_TRACE(c.url);
        ScoresMenu f;
        settings::Set(f.settings, settings::scoreServer, c.url);
        f.Open();
        f.ShowSaqqarasBoard();
        EXPECT_TRUE(f.http.Requests().empty());
        EXPECT_TRUE(f.Showing("leaderboardStatus"));
        EXPECT_EQ(f.LabelText("leaderboardStatus"), "Offline: no score server is set");
        EXPECT_TRUE(f.Rows().empty());
        EXPECT_EQ(engine::Log::Count("Warning: Leaderboards"), c.warnings) << "a refused URL is said once";
    }
}

TEST_P(GetScoreTest, ABoardReplyReachesThePanel) {
    const ReplyCase& c = GetParam();
    ScoresMenu f;
    f.http.Route(Board(0), 200, c.body);
    f.Open();
    f.ShowSaqqarasBoard();
    EXPECT_EQ(f.Rows(), c.rows);
    EXPECT_EQ(f.Showing("leaderboardStatus"), c.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, GetScoreTest,
    ::testing::Values(ReplyCase{"empty", "", {}},
                      ReplyCase{"one row", "Ahmose;123;111111,", {{"gold", "Ahmose", "0.3"}}},
                      ReplyCase{"no trailing comma",
                                "Ahmose;540;111111,Kiya;1080;222222",
                                {{"gold", "Ahmose", "1.5"}, {"silver", "Kiya", "3.0"}}},
                      ReplyCase{
                          "a name with blanks", " Ra Hotep ;360;333333,", {{"gold", "Ra Hotep", "1.0"}}},
                      ReplyCase{"the players own row",
                                "Tiye;360;123456,Tiye;720;654321,",
                                {{"gold", "Tiye", "1.0", true}, {"silver", "Tiye", "2.0"}}},
                      ReplyCase{"garbage", "<html><body>Service Unavailable</body></html>", {}}),
    test::CaseName<ReplyCase>);

TEST_F(GetScoreTest, ThePanelShowsTwentyPlacesAndThePlayerBelowThem) {
    struct Case {
        const char* position;
        size_t rows;
    };
    std::string body;
    for (int i = 1; i <= 30; ++i)
        body += "P" + std::to_string(i) + ";" + std::to_string(3600 + i) + ";200000,";
    for (const Case& c : {Case{"", 20}, Case{"20", 20}, Case{"21", 21}, Case{"88", 21}}) {
        SCOPED_TRACE(c.position);
        ScoresMenu f;
        f.http.Route(Board(0), 200, body);
        if (*c.position)
            f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_kevrit.php", 200,
                         std::string("0;") + c.position + ";7299,");
        f.Open();
        f.ShowSaqqarasBoard();
        const std::vector<Shown> rows = f.Rows();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[3], (Shown{"4", "P4", "10.0"}));
        EXPECT_EQ(rows[19].rank, "20");
        // The server's 7299 tenths are 729 whole seconds, 20.25 years.
        if (c.rows == 21) {
            EXPECT_EQ(rows[20], (Shown{c.position, "Tiye", "20.2", true}));
        }
    }
}

TEST_F(GetScoreTest, ThePlayersPlacesReachTheCampaignPanel) {
    ScoresMenu f;
    f.http.HoldPrefix(std::string(kBase) + "kevrit-hs/get_player_position");
    f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_kevrit.php", 200,
                 "0;3;1234,1;21;999,9;1;5,");
    f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_campaign_kevrit.php", 200, "1234;7");
    f.Open();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    EXPECT_EQ(f.LabelText("playerPositionText"), "N/A");
    f.http.ReleasePrefixes();
    f.e.Step(0);
    EXPECT_EQ(f.LabelText("playerPositionText"), "3.") << "the open panel shows the place when it comes";
    EXPECT_EQ(f.campaign().playerPositionScore[1], "21.");
    EXPECT_EQ(f.campaign().playerCampaignScore[0], 1234);
    EXPECT_EQ(f.campaign().playerPositionScore.size(), 9u) << "region 9 is no region";
    EXPECT_EQ(f.scores().playerScoreChallenge, 1234);
    EXPECT_EQ(f.scores().playerPositionChallenge, 7);
    EXPECT_TRUE(engine::Log::Contains("Player score: 1234 position: 7"));
}

TEST_F(GetScoreTest, WithoutANameOnlyTheBoardsAreAskedFor) {
    ScoresMenu f;
    settings::Remove(f.settings, settings::playerName.key);
    settings::Remove(f.settings, settings::playerID.key);
    f.Open();
    EXPECT_EQ(f.http.Requests().size(), 14u);
    for (const auto& r : f.http.Requests())
        EXPECT_EQ(r.url.find("player="), std::string::npos) << r.url;
}

TEST_F(GetScoreTest, EachBoardHasItsOwnFetchedFlag) {
    ScoresMenu f;
    f.http.HoldPrefix(Board(522026));
    f.http.Route(Board(512026), 200, "Past;100;111111,");
    f.http.Route(Board(522026), 200, "Now;100;111111,");
    f.Open();
    ASSERT_EQ(f.scores().challenge1.size(), 1u);
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));  // asks again for the boards that came back empty
    EXPECT_EQ(f.Sent(Board(522026)), 1u) << "this week's board is still on its way: not asked twice";
    f.http.ReleasePrefixes();
    f.e.Step(0);
    ASSERT_EQ(f.scores().challengeCampaign.size(), 1u) << "one reply, one set of rows";
    EXPECT_EQ(f.scores().challengeCampaign[0].name, "Now");
}

TEST_F(GetScoreTest, OnlyBoardsThatCameBackEmptyAreAskedForAgain) {
    ScoresMenu f;
    f.http.Route(Board(1), 200, "Kiya;100;111111,");
    f.http.RouteFailure(Board(2), "Connection refused");
    f.http.Route(Board(3), 503, "down");
    f.Open();
    f.http.ClearRequests();
    ASSERT_TRUE(f.Press("OpenCampaignStartOptions"));
    std::set<std::string> again;
    for (const auto& r : f.http.Requests())
        again.insert(r.url);
    std::set<std::string> expected = {Board(522026)};
    for (int32_t region : {0, 2, 3, 4, 5, 6, 7, 8})
        expected.insert(Board(region));
    EXPECT_EQ(again, expected) << "filled boards and past weeks are left alone";
    EXPECT_EQ(f.http.Requests().size(), expected.size());
}

TEST_F(GetScoreTest, AServerThatIsAwayIsOneWarning) {
    ScoresMenu f;
    f.http.RouteFailure(kBase, "Connection refused");
    f.Open();
    ASSERT_EQ(f.http.Requests().size(), 16u);
    EXPECT_EQ(engine::Log::Count("Warning: "), engine::Log::Count("Warning: No challenge record") + 1)
        << "one line of the leaderboards' own, none from the transfers";
    EXPECT_EQ(engine::Log::Count("Warning: Leaderboards"), 1u);
    EXPECT_EQ(engine::Log::Count("Connection refused"), 32u) << "every failure is still in the log";
}

TEST_F(GetScoreTest, ABoardShowsWhenItArrivesAndTheDropDownSwitchesIt) {
    ScoresMenu f;
    f.http.HoldPrefix(Board(0));
    f.http.Route(Board(0), 200, "Ahmose;360;111111,");
    f.http.Route(Board(4), 200, "Kiya;720;222222,Tiye;1080;123456,");
    f.Open();
    f.ShowSaqqarasBoard();
    EXPECT_EQ(f.LabelText("leaderboardStatus"), "Loading the board...");
    f.http.ReleasePrefixes();
    f.e.Step(0);
    EXPECT_EQ(f.Rows(), (std::vector<Shown>{{"gold", "Ahmose", "1.0"}}));
    EXPECT_FALSE(f.Showing("leaderboardStatus"));
    f.scores().dropDown->SetValue(4);
    EXPECT_EQ(f.Rows(), (std::vector<Shown>{{"gold", "Kiya", "2.0"}, {"silver", "Tiye", "3.0", true}}));
    f.scores().dropDown->SetValue(5);
    EXPECT_EQ(f.LabelText("leaderboardStatus"), "No times yet: be the first");
    EXPECT_TRUE(f.Rows().empty());
}

}  // namespace
}  // namespace kemet
