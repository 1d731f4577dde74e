#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/Http.h"
#include "support/FakeHttpClient.h"
#include "support/TestHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::DecodeForm;
using testsupport::RefusingPort;
using testsupport::TestHttpServer;

// ---- encoding and URL helpers ----

TEST(HttpEncoding, UrlEncodeForm) {
    struct Case {
        const char* name;
        HttpFormFields fields;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no fields", {}, ""},
        {"plain", {{"playerName", "Khufu"}}, "playerName=Khufu"},
        {"several in order", {{"b", "2"}, {"a", "1"}, {"c", "3"}}, "b=2&a=1&c=3"},
        {"empty value", {{"playerName", ""}, {"score", "0"}}, "playerName=&score=0"},
        {"space as %20", {{"name", "Ramesses II"}}, "name=Ramesses%20II"},
        {"unreserved kept", {{"k", "AZaz09-._~"}}, "k=AZaz09-._~"},
        {"reserved encoded", {{"k", "&=+%?#/;,'\""}}, "k=%26%3D%2B%25%3F%23%2F%3B%2C%27%22"},
        {"names encoded too", {{"a b&c", "d"}}, "a%20b%26c=d"},
        {"utf-8 bytes", {{"n", "Žofie ☥ кот"}}, "n=%C5%BDofie%20%E2%98%A5%20%D0%BA%D0%BE%D1%82"},
        {"control bytes", {{"n", std::string("a\nb\0c", 5)}}, "n=a%0Ab%00c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlEncodeForm(c.fields), c.expected);
        EXPECT_EQ(DecodeForm(c.expected), c.fields);
    }
}

TEST(HttpEncoding, UrlForLogDropsUserInfoAndQuery) {
    struct Case {
        const char* url;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"https://scores.example/kevrit-hs/get_highscore_kevrit.php?campaign=3",
         "https://scores.example/kevrit-hs/get_highscore_kevrit.php"},
        {"https://user:secret@scores.example:8443/a/b#top", "https://scores.example:8443/a/b"},
        {"http://user@host", "http://host"},
        {"http://host/path@with-at", "http://host/path@with-at"},
        {"no scheme?x=1", "no scheme"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlForLog(c.url), c.expected);
    }
}

// ---- the real client against a local server ----

class CurlHttpTest : public ::testing::Test {
  protected:
    // Steps the client until `done` holds or the step and time bounds run out.
    template <class Done>
    static bool PumpUntil(CurlHttpClient& client, Done done, int maxSteps = 1000,
                          Clock::duration maxTime = 10s) {
        const auto deadline = Clock::now() + maxTime;
        for (int step = 0; step < maxSteps && !done() && Clock::now() < deadline; ++step) {
            client.WaitForActivity(50);
            client.Poll();
        }
        return done();
    }
    static bool PumpUntilDone(CurlHttpClient& client, const HttpRequestPtr& request) {
        return PumpUntil(client, [&] { return request->IsDone(); });
    }

    TestHttpServer server;
    CurlHttpClient client;
};

TEST_F(CurlHttpTest, GetReportsStatusAndBody) {
    struct Case {
        const char* path;
        long code;
        bool httpError;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"/text", 200, false, "Hello from Thebes", ""},
        {"/text?week=72026", 200, false, "Hello from Thebes week=72026", ""},
        {"/missing", 404, true, "no such page", "HTTP 404 Not Found"},
        {"/status/500", 500, true, "status 500", "HTTP 500 Internal Server Error"},
        {"/status/204", 204, false, "", ""},
        {"/status/399", 399, false, "status 399", ""},
        {"/status/400", 400, true, "status 400", "HTTP 400 Bad Request"},
        {"/redirect", 200, false, "Hello from Thebes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequestPtr request = client.Get(server.Url(c.path));
        EXPECT_FALSE(request->IsDone());  // nothing happens before the frame's Poll
        EXPECT_EQ(client.InFlight(), 1u);
        ASSERT_TRUE(PumpUntilDone(client, request));
        EXPECT_EQ(request->method, "GET");
        EXPECT_EQ(request->responseCode, c.code);
        EXPECT_FALSE(request->isNetworkError);
        EXPECT_EQ(request->isHttpError, c.httpError);
        EXPECT_EQ(request->text, c.text);
        EXPECT_EQ(request->error, c.error);
        EXPECT_EQ(client.InFlight(), 0u);
    }
}

TEST_F(CurlHttpTest, PostFormArrivesExactly) {
    const HttpFormFields fields = {
        {"playerName", "Nefer & Co = 100% \"real\"+more?#/"},
        {"score", "1234.5"},
        {"unicode", "Žluťoučký кот ☥ 𓂀"},
        {"empty", ""},
        {"name with space", "a+b c"},
    };
    const std::string expectedBody =
        "playerName=Nefer%20%26%20Co%20%3D%20100%25%20%22real%22%2Bmore%3F%23%2F&score=1234.5"
        "&unicode=%C5%BDlu%C5%A5ou%C4%8Dk%C3%BD%20%D0%BA%D0%BE%D1%82%20%E2%98%A5%20%F0%93%82%80"
        "&empty=&name%20with%20space=a%2Bb%20c";
    struct Case {
        const char* name;
        HttpFormFields fields;
        std::string body;
    };
    const std::vector<Case> cases = {{"special characters", fields, expectedBody}, {"no fields", {}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.Received().size();
        HttpRequestPtr request = client.PostForm(server.Url("/echo"), c.fields);
        ASSERT_TRUE(PumpUntilDone(client, request));
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->responseCode, 200);
        EXPECT_EQ(request->text, "application/x-www-form-urlencoded\n" + c.body);

        const std::vector<testsupport::ReceivedRequest> received = server.Received();
        ASSERT_EQ(received.size(), before + 1);
        const testsupport::ReceivedRequest& arrived = received.back();
        EXPECT_EQ(arrived.method, "POST");
        EXPECT_EQ(arrived.target, "/echo");
        EXPECT_EQ(arrived.Header("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(arrived.Header("content-length"), std::to_string(c.body.size()));
        EXPECT_EQ(arrived.Header("expect"), "");
        EXPECT_EQ(arrived.body, c.body);
        EXPECT_EQ(DecodeForm(arrived.body), c.fields);
    }
}

TEST_F(CurlHttpTest, ConnectionRefusedIsANetworkError) {
    RefusingPort closed;
    HttpRequestPtr request = client.Get("http://127.0.0.1:" + std::to_string(closed.Port()) + "/text");
    ASSERT_TRUE(PumpUntilDone(client, request));
    EXPECT_TRUE(request->isNetworkError);
    EXPECT_FALSE(request->isHttpError);
    EXPECT_EQ(request->responseCode, 0);
    EXPECT_EQ(request->text, "");
    EXPECT_FALSE(request->error.empty());
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(CurlHttpTest, ManyTransfersCompleteWhilePollNeverBlocks) {
    HttpRequestPtr slow = client.Get(server.Url("/slow"));
    std::vector<HttpRequestPtr> fast;
    for (int i = 0; i < 20; ++i)
        fast.push_back(client.Get(server.Url("/text?n=" + std::to_string(i))));
    EXPECT_EQ(client.InFlight(), 21u);

    Clock::duration longestPoll{};
    auto allFastDone = [&] {
        for (const HttpRequestPtr& r : fast) {
            if (!r->IsDone()) return false;
        }
        return true;
    };
    const auto deadline = Clock::now() + 10s;
    for (int step = 0; step < 2000 && !allFastDone() && Clock::now() < deadline; ++step) {
        client.WaitForActivity(50);
        const auto start = Clock::now();
        client.Poll();
        longestPoll = std::max(longestPoll, Clock::now() - start);
    }
    ASSERT_TRUE(allFastDone());
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fast[i]->responseCode, 200);
        EXPECT_EQ(fast[i]->text, "Hello from Thebes n=" + std::to_string(i));
    }
    EXPECT_LT(longestPoll, 100ms);

    // The slow reply is held by the server: Poll keeps returning at once and the request stays pending.
    ASSERT_TRUE(PumpUntil(
        client, [&] { return server.SlowWaiting() == 1; }, 200));
    const auto start = Clock::now();
    client.Poll();
    EXPECT_LT(Clock::now() - start, 20ms);
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(client.InFlight(), 1u);

    server.ReleaseSlow();
    ASSERT_TRUE(PumpUntilDone(client, slow));
    EXPECT_EQ(slow->responseCode, 200);
    EXPECT_EQ(slow->text, "slow reply");
}

TEST_F(CurlHttpTest, OnlyHttpAndHttpsUrlsAreAccepted) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    const std::vector<std::string> refused = {
        "ftp://" + hostPort + "/text",
        "file:///etc/passwd",
        "gopher://" + hostPort + "/",
        hostPort + "/text",
        "",
        "httpx://" + hostPort + "/text",
        "http:/" + hostPort + "/text",
        " http://" + hostPort + "/text",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        for (HttpRequestPtr request : {client.Get(url), client.PostForm(url, {{"a", "b"}})}) {
            EXPECT_TRUE(request->IsDone());  // at once, not on a later Poll
            EXPECT_TRUE(request->isNetworkError);
            EXPECT_EQ(request->url, url);
            EXPECT_FALSE(request->error.empty());
        }
        EXPECT_EQ(client.InFlight(), 0u);
    }
    client.Poll();
    EXPECT_EQ(server.Connections(), 0);

    // The scheme is case-insensitive.
    HttpRequestPtr upper = client.Get("HTTP://" + hostPort + "/text");
    ASSERT_TRUE(PumpUntilDone(client, upper));
    EXPECT_EQ(upper->responseCode, 200);
}

TEST_F(CurlHttpTest, TotalTimeoutEndsATransfer) {
    CurlHttpClient quick(CurlHttpOptions{.connectTimeout = 2s, .totalTimeout = 300ms});
    const auto start = Clock::now();
    HttpRequestPtr request = quick.Get(server.Url("/slow"));
    ASSERT_TRUE(PumpUntilDone(quick, request));
    EXPECT_TRUE(request->isNetworkError);
    EXPECT_NE(request->error.find("timed out"), std::string::npos) << request->error;
    EXPECT_GE(Clock::now() - start, 250ms);  // curl rounds its timer to the millisecond
    EXPECT_LT(Clock::now() - start, 5s);
    server.ReleaseSlow();
}

TEST_F(CurlHttpTest, OversizedResponseFails) {
    CurlHttpClient small(CurlHttpOptions{.maxResponseBytes = 5});
    HttpRequestPtr request = small.Get(server.Url("/text"));
    ASSERT_TRUE(PumpUntilDone(small, request));
    EXPECT_TRUE(request->isNetworkError);
    EXPECT_EQ(request->error, "response larger than 5 bytes");
    EXPECT_EQ(request->text, "");
}

TEST_F(CurlHttpTest, DestructorCancelsTransfersInFlight) {
    HttpRequestPtr pending;
    {
        CurlHttpClient doomed;
        pending = doomed.Get(server.Url("/slow"));
        ASSERT_TRUE(PumpUntil(
            doomed, [&] { return server.SlowWaiting() == 1; }, 200));
        EXPECT_FALSE(pending->IsDone());
    }
    EXPECT_TRUE(pending->IsDone());
    EXPECT_TRUE(pending->isNetworkError);
    EXPECT_EQ(pending->error, "cancelled");
    server.ReleaseSlow();
}

TEST_F(CurlHttpTest, LogShowsNeitherQueryNorCredentials) {
    Log::Clear();
    HttpRequestPtr request = client.Get("http://keeper:papyrus@127.0.0.1:" + std::to_string(server.Port()) +
                                        "/text?player='Nefer'&id=7");
    ASSERT_TRUE(PumpUntilDone(client, request));
    EXPECT_EQ(request->responseCode, 200);
    EXPECT_TRUE(Log::Contains("HTTP GET " + server.Url("/text") + " -> 200"));
    EXPECT_FALSE(Log::Contains("papyrus"));
    EXPECT_FALSE(Log::Contains("Nefer"));
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].target, "/text?player='Nefer'&id=7");
}

TEST(CurlHttpConfig, RejectsNonPositiveLimits) {
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.connectTimeout = 0ms}), std::invalid_argument);
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.totalTimeout = -1ms}), std::invalid_argument);
    EXPECT_THROW(CurlHttpClient(CurlHttpOptions{.maxResponseBytes = 0}), std::invalid_argument);
    CurlHttpClient client;
    EXPECT_THROW(client.SetTimeouts(1s, 0ms), std::invalid_argument);
    EXPECT_EQ(client.Options().totalTimeout, CurlHttpOptions{}.totalTimeout);  // unchanged after a refusal
    client.SetTimeouts(1s, 4s);
    EXPECT_EQ(client.Options().connectTimeout, 1s);
    EXPECT_EQ(client.Options().totalTimeout, 4s);
}

// ---- the scripted client ----

class FakeHttpTest : public ::testing::Test {
  protected:
    const std::string base = "https://scores.example/kevrit-hs/";
    FakeHttpClient http;
};

TEST_F(FakeHttpTest, RoutesByLongestPrefix) {
    http.Route(base, 200, "fallback");
    http.Route(base + "get_highscore_kevrit.php", 200, "Khufu;100;1,");
    http.Route(base + "get_highscore_kevrit.php?campaign=3", 404, "gone");
    http.RouteFailure(base + "send_score_kevrit.php", "Could not resolve host");

    struct Case {
        std::string url;
        bool networkError;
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
        EXPECT_EQ(http.InFlight(), 1u);
        http.Poll();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->isNetworkError, c.networkError);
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
    EXPECT_THROW(http.Route(base, FakeHttpClient::Handler{}), std::invalid_argument);
}

TEST_F(FakeHttpTest, HandlersSeeTheRequestAndEverythingIsRecorded) {
    std::vector<std::string> seen;
    http.Route(base, [&](const HttpRequest& request, const std::string& formBody) {
        seen.push_back(request.method + " " + request.url + " [" + formBody + "]");
        return FakeHttpReply::Answer(200, "ok " + request.method);
    });
    HttpRequestPtr get = http.Get(base + "get_highscore_kevrit.php?campaign=1");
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
        if (request.url == base + "b") followUp = http.Get(base + "d");
        return FakeHttpReply::Answer(200, "");
    });
    for (const char* path : {"a", "b", "c"})
        http.Get(base + path);

    http.Poll();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_NE(followUp, nullptr);
    EXPECT_FALSE(followUp->IsDone());
    EXPECT_EQ(http.InFlight(), 1u);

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

TEST_F(FakeHttpTest, DestructionCancelsWhatIsPending) {
    HttpRequestPtr pending;
    {
        FakeHttpClient doomed;
        doomed.Route(base, 200, "never");
        doomed.SetHeld(true);
        pending = doomed.Get(base + "x");
        doomed.Poll();
    }
    EXPECT_TRUE(pending->IsDone());
    EXPECT_TRUE(pending->isNetworkError);
    EXPECT_EQ(pending->error, "cancelled");
}

TEST_F(FakeHttpTest, AThrowingHandlerFailsOnlyItsRequest) {
    http.Route(base + "bad", [](const HttpRequest&, const std::string&) -> FakeHttpReply {
        throw std::runtime_error("boom");
    });
    http.Route(base + "good", 200, "fine");
    HttpRequestPtr bad = http.Get(base + "bad");
    HttpRequestPtr good = http.Get(base + "good");
    http.Poll();
    EXPECT_TRUE(bad->isNetworkError);
    EXPECT_EQ(bad->error, "route handler failed: boom");
    EXPECT_EQ(good->text, "fine");
}

}  // namespace
}  // namespace engine
