// The score server's wire as the game speaks it: which base URLs may be used, the exact request URLs and
// upload form, the reply grammar of boards and positions (a reply that lacks what it should never
// throws, it loses only what cannot be read), and what an upload's outcome does to its queued result.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Http.h"
#include "engine/services/MemorySettings.h"
#include "model/SettingsKeys.h"
#include "scores/ScoreProtocol.h"
#include "support/CaseName.h"

namespace kemet {
namespace {

namespace ss = score_server;

struct Row {
    std::string name;
    float score;
    int32_t id;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const std::vector<ss::LeaderboardEntry>& entries) {
    std::vector<Row> rows;
    for (const ss::LeaderboardEntry& e : entries)
        rows.push_back({e.name, e.score, e.playerID});
    return rows;
}

struct BoardCase {
    const char* name;
    std::string body;
    std::vector<Row> rows;
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreProtocolTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(ScoreProtocolTest, ReadsABoard) {
    const BoardCase& c = GetParam();
    EXPECT_EQ(Rows(ss::ParseLeaderboard(c.body)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ScoreProtocolTest,
    ::testing::Values(
        BoardCase{"empty", "", {}}, BoardCase{"only blanks", " \r\n", {}},
        BoardCase{"one row", "Ahmose;123;111111,", {{"Ahmose", 123, 111111}}},
        BoardCase{"two rows in rank order",
                  "Ahmose;123;111111,Tiye;130;222222,",
                  {{"Ahmose", 123, 111111}, {"Tiye", 130, 222222}}},
        BoardCase{"no trailing comma",
                  "Ahmose;123;111111,Tiye;130;222222",
                  {{"Ahmose", 123, 111111}, {"Tiye", 130, 222222}}},
        BoardCase{"a trailing newline", "Ahmose;123;111111,\n", {{"Ahmose", 123, 111111}}},
        BoardCase{"a name with blanks", "  Ra Hotep ;99.5;333333,", {{"Ra Hotep", 99.5f, 333333}}},
        BoardCase{"a name in Cyrillic", "Нефертити;40;444444,", {{"Нефертити", 40, 444444}}},
        BoardCase{"garbage", "<html>502 Bad Gateway</html>", {}},
        BoardCase{"an entry short of fields", "Ahmose;123,Tiye;130;222222,", {{"Tiye", 130, 222222}}},
        BoardCase{"numbers that do not parse",
                  "A;12x;111111,B;nan;111112,C;-4;111113,D;inf;111114,E;5;12.5,F;5;,G;7;111117,",
                  {{"G", 7, 111117}}},
        BoardCase{"an empty name", " ;5;111111,", {}}, BoardCase{"too many fields", "A;1;2;3,", {}},
        BoardCase{"an empty entry between", "A;1;111111,,B;2;222222,", {{"A", 1, 111111}, {"B", 2, 222222}}}),
    test::CaseName<BoardCase>);

TEST_F(ScoreProtocolTest, ABoardKeepsAtMostAHundredRows) {
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += "P" + std::to_string(i) + ";" + std::to_string(100 + i) + ";123456,";
    const std::vector<ss::LeaderboardEntry> rows = ss::ParseLeaderboard(body);
    ASSERT_EQ(rows.size(), ss::kMaxRows);
    EXPECT_EQ(rows.back().name, "P99");
}

TEST_F(ScoreProtocolTest, ReadsThePlayersPlaces) {
    const std::vector<ss::RegionPosition> places =
        ss::ParsePositions("0;3;1234,8;21;99,9;1;5,-1;2;5,4;0;5,2;x;5,5;7;oops,6;12;450");
    ASSERT_EQ(places.size(), 3u) << "regions outside 0-8, place 0 and broken numbers are skipped";
    EXPECT_EQ(places[0].region, 0);
    EXPECT_EQ(places[0].position, 3);
    EXPECT_EQ(places[0].score, 1234);
    EXPECT_EQ(places[1].region, 8);
    EXPECT_EQ(places[1].position, 21);
    EXPECT_EQ(places[2].region, 6) << "the last entry counts without its comma";
    EXPECT_TRUE(ss::ParsePositions("").empty());

    const std::optional<ss::ChallengePosition> week = ss::ParseChallengePosition("1234;7\n");
    ASSERT_TRUE(week);
    EXPECT_EQ(week->score, 1234);
    EXPECT_EQ(week->position, 7);
    EXPECT_TRUE(ss::ParseChallengePosition("0;0"));
    for (const char* broken : {"", "12", "a;b", "1;2;3", "5;-1"})
        EXPECT_FALSE(ss::ParseChallengePosition(broken)) << broken;
}

TEST_F(ScoreProtocolTest, OnlyHttpsOrALocalServerIsABaseUrl) {
    struct Case {
        const char* url;
        bool usable;
    };
    const Case cases[] = {
        {"https://scores.example.com/", true},
        {"HTTPS://scores.example.com", true},
        {"https://scores.example.com:8443/k/", true},
        {"http://127.0.0.1:8443/", true},
        {"http://localhost:9000", true},
        {"http://[::1]:8443/", true},
        {"http://LocalHost/", true},
        {"http://scores.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost@evil.example/", false},
        {"https://user:secret@scores.example.com/", false},
        {"ftp://scores.example.com/", false},
        {"https://scores.example.com/?x=1", false},
        {"https://", false},
        {"scores.example.com", false},
        {"http://[::1/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ss::CheckBaseUrl(c.url).empty(), c.usable) << c.url;
}

TEST_F(ScoreProtocolTest, RequestsAreExactlyWhatTheServerExpects) {
    const ss::Player player{"Nefer & Ra's", 123456};
    EXPECT_EQ(ss::LeaderboardUrl("https://s.example/", 532027),
              "https://s.example/kevrit-hs/get_highscore_kevrit.php?campaign=532027");
    EXPECT_EQ(
        ss::PositionsUrl("https://s.example", player),
        "https://s.example/kevrit-hs/get_player_position_kevrit.php?player='Nefer%20%26%20Ra%27s'&id=123456");
    EXPECT_EQ(ss::ChallengePositionUrl("https://s.example/base/", player, 72026),
              "https://s.example/base/kevrit-hs/get_player_position_campaign_kevrit.php"
              "?player='Nefer%20%26%20Ra%27s'&id=123456&campaign=72026");
    EXPECT_EQ(ss::UploadUrl("http://127.0.0.1:1/"), "http://127.0.0.1:1/kevrit-hs/send_score_kevrit.php");
    EXPECT_EQ(
        ss::UploadForm(player, 123.4f, "3"),
        (engine::HttpFormFields{
            {"playerName", "Nefer & Ra's"}, {"score", "1234"}, {"campaign", "3"}, {"playerID", "123456"}}));
}

TEST_F(ScoreProtocolTest, ThePlayerExistsOnceANameIsStored) {
    engine::MemorySettings store;
    EXPECT_FALSE(ss::StoredPlayer(store)) << "no name yet: nothing is sent under an empty name and id 0";
    settings::Set(store, settings::playerName, "Tiye");
    EXPECT_FALSE(ss::StoredPlayer(store)) << "an id the name entry never draws";
    settings::Set(store, settings::playerID, 654321);
    ASSERT_TRUE(ss::StoredPlayer(store));
    EXPECT_EQ(ss::StoredPlayer(store)->name, "Tiye");

    std::string refused;
    EXPECT_EQ(ss::StoredBaseUrl(store, &refused), "");
    EXPECT_EQ(refused, "") << "empty is offline, not a fault";
    settings::Set(store, settings::scoreServer, "http://scores.example/");
    EXPECT_EQ(ss::StoredBaseUrl(store, &refused), "");
    EXPECT_NE(refused, "");
}

TEST_F(ScoreProtocolTest, AnUploadIsDroppedOnlyWhenTheServerCallsTheResultInvalid) {
    struct Case {
        long status;
        bool networkError;
        ss::UploadOutcome outcome;
    };
    const Case cases[] = {
        {200, false, ss::UploadOutcome::Sent},
        {204, false, ss::UploadOutcome::Sent},
        {0, true, ss::UploadOutcome::Retry},
        {500, false, ss::UploadOutcome::Retry},
        {503, false, ss::UploadOutcome::Retry},
        {408, false, ss::UploadOutcome::Retry},
        {429, false, ss::UploadOutcome::Retry},
        {302, false, ss::UploadOutcome::Retry},
        {400, false, ss::UploadOutcome::Drop},
        {413, false, ss::UploadOutcome::Drop},
        {415, false, ss::UploadOutcome::Drop},
        {422, false, ss::UploadOutcome::Drop},
        // Nothing here says the result itself is bad.
        {404, false, ss::UploadOutcome::Retry},
        {401, false, ss::UploadOutcome::Retry},
        {403, false, ss::UploadOutcome::Retry},
        {405, false, ss::UploadOutcome::Retry},
        {410, false, ss::UploadOutcome::Retry},
        {307, false, ss::UploadOutcome::Retry},
    };
    for (const Case& c : cases) {
        engine::HttpRequest request;
        request.isNetworkError = c.networkError;
        request.responseCode = c.status;
        request.isHttpError = c.status >= 400;
        EXPECT_EQ(ss::ClassifyUpload(request), c.outcome) << c.status;
    }
}

}  // namespace
}  // namespace kemet
