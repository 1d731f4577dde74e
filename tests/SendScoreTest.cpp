// The uploads of won games against a scripted server: a result is queued before its POST and taken out
// after the server has it, so a failure or a kill in between loses nothing and a resend comes once; a
// result the server calls invalid (400, 413, 415, 422) is dropped and anything else keeps it; nothing
// goes out offline or before the player has a name; a challenge goes to the week of its map.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "model/ResultQueue.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "play/SceneTransferObject.h"
#include "play/TimeSystem.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "support/CaseName.h"
#include "support/FakeHttpClient.h"
#include "support/GameSceneFixture.h"

namespace kemet {
namespace {

constexpr const char* kBase = "https://scores.test/";
const std::string kUpload = std::string(kBase) + "kevrit-hs/send_score_kevrit.php";

std::string Form(const std::string& campaign, float seconds) {
    return engine::UrlEncodeForm({{"playerName", "Tiye"},
                                  {"score", DecimalText(seconds * 10.0f)},
                                  {"campaign", campaign},
                                  {"playerID", "123456"}});
}

// Declared first so it outlives the engine's routines that wait on it.
struct HttpFirst {
    engine::FakeHttpClient http;
};

// A game scene on the shipped content with a scripted score server that takes every upload; the player
// is Tiye, 123456.
struct ScoresGame : HttpFirst, fixtures::GameSceneFixture {
    ScoresGame() {
        e.services.http = &http;
        settings::Set(settings, settings::scoreServer, kBase);
        settings::Set(settings, settings::playerName, "Tiye");
        settings::Set(settings, settings::playerID, 123456);
        http.Route(kBase, 200, "ok");
        engine::Log::Clear();
    }
    // The region started and won at its next goal check; the upload has had its frames.
    float Win(int32_t level = 0) {
        EXPECT_TRUE(Start(level));
        GameManager::current->foodGoal = 1;
        e.Advance(2.0);
        EXPECT_TRUE(GameManager::current->isCompleted);
        return TimeSystem::current->seconds;
    }
    std::string Queue() const { return settings::Get(settings, settings::resultToSend); }
    std::vector<std::string> Posts() const {
        std::vector<std::string> bodies;
        for (const auto& r : http.Requests())
            if (r.method == "POST" && r.url == kUpload) bodies.push_back(r.formBody);
        return bodies;
    }
};

struct OutcomeCase {
    const char* name;
    long status;  // 0: the transfer fails
    bool kept;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class SendScoreTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_F(SendScoreTest, AWinIsQueuedBeforeItsUploadAndTakenOutOnceTheServerHasIt) {
    ScoresGame f;
    ASSERT_TRUE(f.Start(0));
    f.http.SetHeld(true);
    GameManager::current->foodGoal = 1;
    f.e.Advance(2.0);
    const float seconds = TimeSystem::current->seconds;
    ASSERT_EQ(f.Posts(), (std::vector<std::string>{Form("0", seconds)}));
    EXPECT_EQ(f.Queue(), ";" + FormatResultItem(0, seconds)) << "queued while the upload is on its way";
    f.http.SetHeld(false);
    f.e.Step(0);
    EXPECT_EQ(f.Queue(), "");
    EXPECT_TRUE(engine::Log::Contains("Form upload complete!"));
}

TEST_P(SendScoreTest, AFailedUploadIsDroppedOnlyWhenTheServerCallsTheResultInvalid) {
    const OutcomeCase& c = GetParam();
    ScoresGame f;
    if (c.status == 0)
        f.http.RouteFailure(kUpload, "Connection refused");
    else
        f.http.Route(kUpload, c.status, "no");
    const float seconds = f.Win();
    ASSERT_EQ(f.Posts().size(), 1u);
    EXPECT_EQ(f.Queue(), c.kept ? ";" + FormatResultItem(0, seconds) : "");
    EXPECT_EQ(engine::Log::Count("Warning: Score upload"), 1u) << "one line either way";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SendScoreTest,
    ::testing::Values(
        OutcomeCase{"a network error", 0, true}, OutcomeCase{"an internal error", 500, true},
        OutcomeCase{"a server that is down", 503, true}, OutcomeCase{"a request timeout", 408, true},
        OutcomeCase{"too many requests", 429, true}, OutcomeCase{"a bad request", 400, false},
        OutcomeCase{"a body too large", 413, false}, OutcomeCase{"a body of another type", 415, false},
        OutcomeCase{"a result the server refuses", 422, false},
        // A wrong base path, a captive portal's login or a proxy says nothing of the result.
        OutcomeCase{"no such page", 404, true}, OutcomeCase{"a login asked for", 401, true},
        OutcomeCase{"a proxy that forbids it", 403, true}, OutcomeCase{"a page gone", 410, true},
        OutcomeCase{"a redirect not followed", 307, true}),
    test::CaseName<OutcomeCase>);

TEST_F(SendScoreTest, TheQueueKeepsTheNewestResultsAndSaysWhichItDrops) {
    ScoresGame f;
    settings::Set(f.settings, settings::scoreServer, "");  // offline: everything waits
    std::string full;
    for (size_t i = 0; i < kMaxQueuedResults; ++i)
        full =
            QueueAppend(full, FormatResultItem(static_cast<int32_t>(i % 9), 100.0f + static_cast<float>(i)));
    settings::Set(f.settings, settings::resultToSend, full);
    const float seconds = f.Win(0);
    const std::vector<std::string> items = QueueItems(f.Queue());
    ASSERT_EQ(items.size(), kMaxQueuedResults);
    EXPECT_EQ(items.front(), FormatResultItem(1, 101.0f)) << "the oldest went";
    EXPECT_EQ(items.back(), FormatResultItem(0, seconds));
    EXPECT_EQ(engine::Log::Count("the oldest, \"" + FormatResultItem(0, 100.0f) + "\", is dropped"), 1u);
}

TEST_F(SendScoreTest, FailedUploadsAreResentInTheirOrderAtTheNextStart) {
    ScoresGame f;
    f.http.RouteFailure(kUpload, "Connection refused");
    const float first = f.Win(0);
    const float second = f.Win(1);
    const std::string queued = ";" + FormatResultItem(0, first) + ";" + FormatResultItem(1, second);
    ASSERT_EQ(f.Queue(), queued);
    f.http.Route(kUpload, 200, "ok");
    f.http.ClearRequests();
    f.http.SetHeld(true);
    ASSERT_TRUE(f.Start(2));
    EXPECT_EQ(f.Posts(), (std::vector<std::string>{Form("0", first)})) << "one after another";
    f.http.SetHeld(false);
    f.e.Advance(0.1);
    EXPECT_EQ(f.Posts(), (std::vector<std::string>{Form("0", first), Form("1", second)}));
    EXPECT_EQ(f.Queue(), "");
    EXPECT_TRUE(engine::Log::Contains("Result to send " + queued));
}

TEST_F(SendScoreTest, AResultKilledBeforeItsUploadGoesOutOnceAtTheNextStart) {
    std::string queue;
    float seconds = 0;
    {
        ScoresGame before;
        ASSERT_TRUE(before.Start(0));
        before.http.SetHeld(true);  // the process dies with the POST on its way
        GameManager::current->foodGoal = 1;
        before.e.Advance(2.0);
        seconds = TimeSystem::current->seconds;
        queue = before.Queue();
    }
    ASSERT_EQ(queue, ";" + FormatResultItem(0, seconds));
    ScoresGame after;
    settings::Set(after.settings, settings::resultToSend, queue);
    after.http.SetHeld(true);
    ASSERT_TRUE(after.Start(3));
    EXPECT_EQ(after.Posts(), (std::vector<std::string>{Form("0", seconds)}));
    EXPECT_EQ(after.Queue(), queue) << "still there, should this process die as well";
    after.http.SetHeld(false);
    after.e.Step(0);
    EXPECT_EQ(after.Queue(), "");
    ASSERT_TRUE(after.Start(3));
    EXPECT_EQ(after.Posts().size(), 1u) << "sent once";
}

TEST_F(SendScoreTest, ResultsWaitOfflineAndForAName) {
    ScoresGame f;
    settings::Set(f.settings, settings::scoreServer, "");
    settings::Remove(f.settings, settings::playerName.key);
    const float seconds = f.Win();
    ASSERT_TRUE(f.Start(1));
    EXPECT_TRUE(f.http.Requests().empty()) << "offline: nothing at all";
    settings::Set(f.settings, settings::scoreServer, kBase);
    ASSERT_TRUE(f.Start(1));
    EXPECT_TRUE(f.http.Requests().empty()) << "no name yet";
    EXPECT_EQ(f.Queue(), ";" + FormatResultItem(0, seconds));
    settings::Set(f.settings, settings::playerName, "Tiye");
    ASSERT_TRUE(f.Start(1));
    EXPECT_EQ(f.Posts(), (std::vector<std::string>{Form("0", seconds)}));
    EXPECT_EQ(f.Queue(), "");
    EXPECT_EQ(engine::Log::Count("Warning: "), engine::Log::Count("Warning: No challenge record"))
        << "waiting is no fault";
}

TEST_F(SendScoreTest, AQueuedItemThatCannotBeReadIsDroppedWithOneLine) {
    ScoresGame f;
    settings::Set(f.settings, settings::resultToSend, ";3_12,5;4_60");
    ASSERT_TRUE(f.Start(0));
    EXPECT_EQ(f.Posts(), (std::vector<std::string>{Form("4", 60)}));
    EXPECT_EQ(f.Queue(), "");
    EXPECT_EQ(engine::Log::Count("Warning: Queued result \"3_12,5\" cannot be read"), 1u);
}

TEST_F(SendScoreTest, AChallengeGoesToTheBoardOfTheWeekItsMapIsOf) {
    // While its week lasts a challenge goes to the board of the day it is won (the id the menu shows:
    // ISO week 53 of 2026 is 532026 on 31 December and 532027 on 1 January); once its week is over, to
    // the board of the day it was begun, or for an older save without that, of its week's Thursday.
    struct Case {
        const char* what;
        int32_t week, weekYear;  // of its map; 0: this week's
        int32_t begunBoard;      // 0: not in the save
        const char* wonAt;
        std::string board;
    };
    const Case cases[] = {
        {"begun in week 51, won in week 53", 51, 2026, 512026, "2026-12-28T09:00:00", "512026"},
        {"an older save of week 51", 51, 2026, 0, "2026-12-28T09:00:00", "512026"},
        {"week 53 begun on 1 January, continued the same day", 53, 2026, 532027, "2027-01-01T15:00:00",
         "532027"},
        {"an older save of week 53, continued on 1 January", 53, 2026, 0, "2027-01-01T15:00:00", "532027"},
        {"begun on 31 December, won on 1 January", 53, 2026, 532026, "2027-01-01T15:00:00", "532027"},
        {"week 53 of 2026 won on 4 January", 53, 2026, 532027, "2027-01-04T09:00:00", "532027"},
        {"a week not known", 0, 0, 0, "2026-12-28T09:00:00", "532026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScoresGame f;
        SceneTransferObject* transfer = SceneTransferObject::current;
        transfer->currentLevelTemplate = f.levels->Get(0);
        transfer->isChallenge = true;
        transfer->challengeWeek = c.week;
        transfer->challengeWeekYear = c.weekYear;
        transfer->challengeWeekID = c.begunBoard;
        ASSERT_TRUE(f.e.LoadScene(kGameSceneName));
        f.e.Step(0);
        f.e.Step(0);
        f.clock.Set(*engine::DateTime::ParseIso(c.wonAt));
        GameManager::current->foodGoal = 1;
        f.e.Advance(2.0);
        EXPECT_EQ(f.Posts(), (std::vector<std::string>{Form(c.board, TimeSystem::current->seconds)}));
    }
}

}  // namespace
}  // namespace kemet
