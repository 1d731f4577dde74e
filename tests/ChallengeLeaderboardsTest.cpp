// The challenge panel's boards from the score client's week lists: this week's first places with the
// player's own row under them when lower, a past week's board paged with the arrows, and a board that
// arrives after the panel opened drawn at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "model/SettingsKeys.h"
#include "scores/GetScore.h"
#include "support/FakeHttpClient.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
namespace {

// Opens the real menu against a scripted score server and checks the boards by the number of rows
// under their holders and by their status texts. Each test sets up its routes or settings first,
// opens the challenge panel through the helper and then presses the menu's own buttons. Answers
// can be held back, which lets a test look at a board before its data has come.
constexpr const char* kBase = "https://scores.test/";

// The id is the week number followed by the year: 52 x 10000 + 2026 = 522026.
std::string Board(int32_t id) {
    return std::string(kBase) + "kevrit-hs/get_highscore_kevrit.php?campaign=" + std::to_string(id);
}

// Builds a reply in the server's format: fields are split by semicolons and each row ends with a
// comma. Places(2) gives "P1;3601;200000,P2;3602;200000,".
std::string Places(int count) {
    std::string body;
    for (int i = 1; i <= count; ++i)
        body += "P" + std::to_string(i) + ";" + std::to_string(3600 + i) + ";200000,";
    return body;
}

// Base classes are built in the order they are listed, so naming this one first creates the client
// before the menu fixture and destroys it after. The engine keeps a bare pointer to it.
struct HttpFirst {
    engine::FakeHttpClient http;
};

// The real menu on 2026-12-22 (ISO week 52) with a scripted score server; the player is Tiye.
struct Menu : HttpFirst, fixtures::MenuSceneFixture {
    Menu() {
        e.services.http = &http;
        settings::Set(settings, settings::scoreServer, kBase);
        settings::Set(settings, settings::playerName, "Tiye");
        settings::Set(settings, settings::playerID, 123456);
        // A fallback with an empty body. A test that sets no route for a board gets an empty
        // board, not a failed request.
        http.Route(kBase, 200, "");
    }
    size_t Rows(const char* holder) const { return e.Find(holder, true)->children().size(); }
    void OpenChallenge() {
        OpenMenu();
        // One step without time passing, so that replies already waiting are handled before the
        // panel is opened.
        e.Step(0);
        ASSERT_TRUE(Press("OpenChallengeStartOptions"));
        ASSERT_TRUE(Showing("challengePanel"));
    }
};

}  // namespace

TEST(ChallengeLeaderboardsTest, ThisWeeksBoardShowsItsFirstPlacesAndThePlayerBelowThem) {
    struct Case {
        const char* position;
        size_t rows;
    };
    // Nine first places are shown. A player at 9 is already among them, while 10 and 57 both add
    // one row below; an empty position stands for a player with no place.
    for (const Case& c : {Case{"", 9}, Case{"9", 9}, Case{"10", 10}, Case{"57", 10}}) {
        SCOPED_TRACE(c.position);
        Menu f;
        // More rows than the panel shows, so the limit of nine is really applied.
        f.http.Route(Board(522026), 200, Places(30));
        // With no position the route is left out, and the fallback answers with an empty body.
        if (*c.position)
            f.http.Route(std::string(kBase) + "kevrit-hs/get_player_position_campaign_kevrit.php", 200,
                         std::string("4321;") + c.position);
        f.OpenChallenge();
        EXPECT_EQ(f.Rows("thisWeekHolder"), c.rows);
        EXPECT_FALSE(f.Showing("thisWeekStatus"));
    }
}

TEST(ChallengeLeaderboardsTest, APastWeekIsPagedWithTheArrowsAndArrivesLate) {
    Menu f;
    f.http.Route(Board(512026), 200, Places(3));
    f.http.Route(Board(502026), 200, Places(20));
    // Holds back the reply for week 50 until it is released further down.
    f.http.HoldPrefix(Board(502026));
    f.OpenChallenge();
    ASSERT_TRUE(f.Press("OpenChallengeLeaderboardPanel"));
    EXPECT_EQ(f.Rows("challengeLeaderboardHolder"), 3u) << "last week";
    // Plus goes further into the past, from week 51 to week 50.
    ASSERT_TRUE(f.Press("ChangeWeekPlus"));
    EXPECT_EQ(f.Rows("challengeLeaderboardHolder"), 0u) << "two weeks back, still on its way";
    EXPECT_TRUE(f.Showing("pastWeekStatus"));
    f.http.ReleasePrefixes();
    // No button is pressed between the release and the check: the open panel has to draw the reply
    // by itself.
    f.e.Step(0);
    EXPECT_EQ(f.Rows("challengeLeaderboardHolder"), 14u) << "drawn when it comes, at most 14 places";
    ASSERT_TRUE(f.Press("ChangeWeekMinus"));
    // The three rows must replace the fourteen, not add to them.
    EXPECT_EQ(f.Rows("challengeLeaderboardHolder"), 3u);
}

// A past week cannot be played any more: its empty board says so, without asking anyone to be first.
TEST(ChallengeLeaderboardsTest, AnEmptyPastWeekSaysNobodyPlayedItWhileThisWeekInvitesPlay) {
    const struct {
        const char* language;
        const char* thisWeek;
        const char* pastWeek;
    } cases[] = {
        {"English", "No times yet: be the first", "No times were set that week"},
        {"Czech", "Zatím žádné časy: buď první", "Ten týden nikdo čas nezapsal"},
        {"German", "Noch keine Zeiten: Sei der Erste", "In dieser Woche wurden keine Zeiten gesetzt"},
        {"Spanish", "Aún no hay tiempos: sé el primero", "Esa semana nadie marcó un tiempo"},
        {"Russian", "Результатов пока нет: станьте первым", "За ту неделю результатов нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Menu f;
        // Set before the menu is opened, so the panel comes up in this language.
        settings::Set(f.settings, settings::language, c.language);
        f.OpenChallenge();
        EXPECT_EQ(f.Rows("thisWeekHolder"), 0u);
        EXPECT_EQ(f.LabelText("thisWeekStatus"), c.thisWeek);
        ASSERT_TRUE(f.Press("OpenChallengeLeaderboardPanel"));
        EXPECT_EQ(f.Rows("challengeLeaderboardHolder"), 0u);
        EXPECT_TRUE(f.Showing("pastWeekStatus"));
        EXPECT_EQ(f.LabelText("pastWeekStatus"), c.pastWeek);
    }
}

TEST(ChallengeLeaderboardsTest, OfflineTheBoardSaysSo) {
    Menu f;
    // Replaces the address set by the constructor. An unset server must give its own message,
    // different from that of an empty board.
    settings::Set(f.settings, settings::scoreServer, "");
    f.OpenChallenge();
    EXPECT_EQ(f.Rows("thisWeekHolder"), 0u);
    EXPECT_TRUE(f.Showing("thisWeekStatus"));
    EXPECT_EQ(f.LabelText("thisWeekStatus"), "Offline: no score server is set");
}

}  // namespace kemet
