// The real HTTP client against a local server: status and body, form posts, refused connections,
// polling that never blocks, accepted schemes, timeouts, size limits, cancelling and a clean log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/Http.h"
#include "support/TestHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::DecodeForm;
using testsupport::RefusingPort;
using testsupport::TestHttpServer;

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

TEST_F(CurlHttpTest, ARedirectIsNeverFollowed) {
    // From the plain-HTTP server on this machine to another one (another port counts as another host):
    // followed, it would carry the form there; to the same server's own page it is refused all the same.
    TestHttpServer elsewhere;
    const HttpFormFields form = {{"playerName", "Tiye"}, {"score", "1234"}, {"playerID", "123456"}};
    struct Case {
        std::string path;
        long code;
        std::string target;
    };
    const Case cases[] = {
        {"/redirect-to?" + elsewhere.Url("/echo"), 307, elsewhere.Url("/echo")},
        {"/redirect-to?http://localhost:1/echo", 307, "http://localhost:1/echo"},
        {"/redirect", 302, server.Url("/text")},
    };
    for (const Case& c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(c.path + (post ? " POST" : " GET"));
            const size_t before = server.Received().size();
            HttpRequestPtr request =
                post ? client.PostForm(server.Url(c.path), form) : client.Get(server.Url(c.path));
            ASSERT_TRUE(PumpUntilDone(client, request));
            EXPECT_EQ(request->responseCode, c.code);
            EXPECT_TRUE(request->isHttpError);
            EXPECT_FALSE(request->isNetworkError);
            EXPECT_NE(request->error.find("a redirect to " + c.target + ", not followed"), std::string::npos)
                << request->error;
            EXPECT_EQ(server.Received().size(), before + 1) << "asked once, not again at the redirect";
        }
    }
    EXPECT_TRUE(elsewhere.Received().empty()) << "nothing reached the other server";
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

}  // namespace
}  // namespace engine
