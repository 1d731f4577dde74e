// The scripted HTTP client the game tests use: routing by prefix, handlers, recording, completion
// order, held requests (all, or those of a prefix), cancelling on destruction and a handler that throws.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/Http.h"
#include "support/FakeHttpClient.h"

namespace engine {
namespace {

// Drives a fake HTTP client by hand: a test installs routes, sends requests and calls Poll, so the
// test alone decides when replies arrive. Sending records and queues a request but does not answer
// it. Poll picks the route, runs its handler if it has one, and fills in the request object that
// the sender still holds. GoogleTest builds the fixture afresh for each test, so routes, holds and
// recorded requests never carry over.
class FakeHttpTest : public ::testing::Test {
  protected:
    const std::string base = "https://scores.example/kevrit-hs/";
    FakeHttpClient http;
};

TEST_F(FakeHttpTest, RoutesByLongestPrefix) {
    http.Route(base, 200, "fallback");
    http.Route(base + "get_highscore_kevrit.php", 200, "Khufu;100;1,");
    // The campaign=3 URL starts with all three prefixes registered so far, and the longest must
    // win. Choosing by registration order would answer it with "fallback", the first one added.
    http.Route(base + "get_highscore_kevrit.php?campaign=3", 404, "gone");
    http.RouteFailure(base + "send_score_kevrit.php", "Could not resolve host");

    struct Case {
        std::string url;
        bool networkError;
        // Zero means no HTTP answer came back, which is how a network error differs from a 404.
        long code;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {base + "get_highscore_kevrit.php?campaign=0", false, 200, "Khufu;100;1,", ""},
        {base + "get_highscore_kevrit.php?campaign=3", false, 404, "gone", "HTTP 404"},
        {base + "get_player_position_kevrit.php", false, 200, "fallback", ""},
        {base + "send_score_kevrit.php", true, 0, "", "Could not resolve host"},
        {"https://elsewhere.example/", true, 0, "", "no route"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequestPtr request = http.Get(c.url);
        EXPECT_FALSE(request->IsDone());
        // The count is one on every pass because the previous case was completed by its own Poll.
        EXPECT_EQ(http.InFlight(), 1u);
        http.Poll();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->isNetworkError, c.networkError);
        // A 404 is an HTTP error with its body kept, not a network error; a failed route has code
        // 0, so this expects false for it.
        EXPECT_EQ(request->isHttpError, c.code >= 400);
        EXPECT_EQ(request->responseCode, c.code);
        EXPECT_EQ(request->text, c.text);
        EXPECT_EQ(request->error, c.error);
        EXPECT_EQ(http.InFlight(), 0u);
    }
}

TEST_F(FakeHttpTest, RoutingAPrefixAgainReplacesItsReply) {
    http.Route(base, 200, "first");
    HttpRequestPtr early = http.Get(base + "a");
    http.Route(base, 503, "second");  // looked up when the request completes
    http.Poll();
    EXPECT_EQ(early->responseCode, 503);
    EXPECT_EQ(early->text, "second");
    // An empty handler is refused at registration, not when a request later reaches it.
    EXPECT_THROW(http.Route(base, FakeHttpClient::Handler{}), std::invalid_argument);
}

TEST_F(FakeHttpTest, HandlersSeeTheRequestAndEverythingIsRecorded) {
    std::vector<std::string> seen;
    // The handler captures a local by reference and runs inside Poll, so matching requests must be
    // polled before this test returns.
    http.Route(base, [&](const HttpRequest& request, const std::string& formBody) {
        seen.push_back(request.method + " " + request.url + " [" + formBody + "]");
        return FakeHttpReply::Answer(200, "ok " + request.method);
    });
    HttpRequestPtr get = http.Get(base + "get_highscore_kevrit.php?campaign=1");
    // Fields keep the order given and a space is encoded as %20, not a plus sign: "Ti y" and 55
    // become playerName=Ti%20y&score=55.
    HttpRequestPtr post =
        http.PostForm(base + "send_score_kevrit.php", {{"playerName", "Ti y"}, {"score", "55"}});
    ASSERT_EQ(http.Requests().size(), 2u);  // recorded when sent, before any Poll
    EXPECT_TRUE(seen.empty());

    http.Poll();
    EXPECT_EQ(get->text, "ok GET");
    EXPECT_EQ(post->text, "ok POST");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "GET " + base + "get_highscore_kevrit.php?campaign=1 []",
                        "POST " + base + "send_score_kevrit.php [playerName=Ti%20y&score=55]",
                    }));
    // Completing a request does not remove its record; entries stay until ClearRequests.
    const std::vector<FakeHttpClient::SentRequest>& sent = http.Requests();
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url, base + "get_highscore_kevrit.php?campaign=1");
    EXPECT_EQ(sent[0].formBody, "");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].url, base + "send_score_kevrit.php");
    EXPECT_EQ(sent[1].formBody, "playerName=Ti%20y&score=55");
    http.ClearRequests();
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(FakeHttpTest, CompletesInSendOrderAndRequestsSentDuringPollWaitAFrame) {
    std::vector<std::string> order;
    HttpRequestPtr followUp;
    http.Route(base, [&](const HttpRequest& request, const std::string&) {
        order.push_back(request.url.substr(base.size()));
        // Sending from inside a handler adds to the queue while Poll is working through it. The
        // new request must not be answered in the same pass, or a handler that always sends
        // another would keep Poll from returning.
        if (request.url == base + "b") followUp = http.Get(base + "d");
        return FakeHttpReply::Answer(200, "");
    });
    // The returned pointers are dropped here, so the client itself must keep queued requests alive
    // until they complete.
    for (const char* path : {"a", "b", "c"})
        http.Get(base + path);

    http.Poll();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_NE(followUp, nullptr);
    EXPECT_FALSE(followUp->IsDone());
    EXPECT_EQ(http.InFlight(), 1u);

    // This pass has only "d" to answer, and since that is not "b" it sends nothing further.
    http.Poll();
    EXPECT_TRUE(followUp->IsDone());
    EXPECT_EQ(order.back(), "d");
}

TEST_F(FakeHttpTest, HeldRequestsStayInFlightUntilReleased) {
    http.Route(base, 200, "late");
    http.SetHeld(true);
    HttpRequestPtr first = http.Get(base + "1");
    for (int frame = 0; frame < 3; ++frame)
        http.Poll();
    // Sent while the hold is already on, so the hold covers later requests as well as those
    // waiting when it was set.
    HttpRequestPtr second = http.PostForm(base + "2", {});
    http.Poll();
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(http.InFlight(), 2u);
    EXPECT_TRUE(http.IsHeld());

    http.SetHeld(false);
    EXPECT_FALSE(first->IsDone());  // release takes effect on the next frame's Poll
    http.Poll();
    EXPECT_EQ(first->text, "late");
    EXPECT_EQ(second->text, "late");
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(FakeHttpTest, AHeldPrefixKeepsOnlyItsRequestsInFlight) {
    http.Route(base, 200, "reply");
    // The route answers both URLs; only "slow?week=1" starts with the held prefix, so it alone
    // waits.
    http.HoldPrefix(base + "slow");
    HttpRequestPtr slow = http.Get(base + "slow?week=1");
    HttpRequestPtr quick = http.Get(base + "quick");
    http.Poll();
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(quick->text, "reply");
    EXPECT_EQ(http.InFlight(), 1u);
    http.ReleasePrefixes();
    http.Poll();
    EXPECT_EQ(slow->text, "reply");
}

TEST_F(FakeHttpTest, DestructionCancelsWhatIsPending) {
    HttpRequestPtr pending;
    {
        FakeHttpClient doomed;
        doomed.Route(base, 200, "never");
        doomed.SetHeld(true);
        // The pointer is declared outside the block, so the request can still be inspected after
        // its client is gone.
        pending = doomed.Get(base + "x");
        // Without the hold this Poll would answer "never" and leave nothing for the destructor to
        // cancel.
        doomed.Poll();
    }
    EXPECT_TRUE(pending->IsDone());
    EXPECT_TRUE(pending->isNetworkError);
    EXPECT_EQ(pending->error, "cancelled");
}

TEST_F(FakeHttpTest, AThrowingHandlerFailsOnlyItsRequest) {
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit the handler type.
    http.Route(base + "bad", [](const HttpRequest&, const std::string&) -> FakeHttpReply {
        throw std::runtime_error("boom");
    });
    http.Route(base + "good", 200, "fine");
    // Sent first, so its handler throws before the good request is reached; Poll has to catch the
    // exception and carry on.
    HttpRequestPtr bad = http.Get(base + "bad");
    HttpRequestPtr good = http.Get(base + "good");
    http.Poll();
    EXPECT_TRUE(bad->isNetworkError);
    EXPECT_EQ(bad->error, "route handler failed: boom");
    EXPECT_EQ(good->text, "fine");
}

}  // namespace
}  // namespace engine
