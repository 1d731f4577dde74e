// The transport against what takes thread-per-connection servers down: slow and idle clients
// held open by the thousand, trickled requests, and a server asked to stop meanwhile.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <thread>

#include "HeldConnections.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kBoard0 = "/kevrit-hs/get_highscore_kevrit.php?campaign=0";

double ms(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// True when the server closes `c` within `deadline` (it sends nothing unasked, so readable = closed).
bool closesWithin(client::HttpClient& c, milliseconds deadline) {
    pollfd p{c.fd(), POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(deadline.count())) == 1 && c.closedByServer();
}

// Waits (for real I/O on the server's threads) until `done` holds, at most `deadline`.
template <class Done>
bool eventually(Done done, milliseconds deadline = milliseconds(3000)) {
    const auto until = Steady::now() + deadline;
    while (!done()) {
        if (Steady::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

bool enoughFiles(int needed) {
    return raiseOpenFileLimit() >= needed;
}

TEST(ScoreServerDeadlines, ATrickledRequestIsCutAtItsDeadlineAndLoggedWithItsDuration) {
    TestServerConfig config;
    config.options.timeout = milliseconds(300);
    auto log = captureLog(config.options);
    auto server = std::make_unique<TestServer>(std::move(config));
    auto c = server->client();
    ASSERT_TRUE(c.connect());
    const auto start = Steady::now();
    ASSERT_TRUE(c.send("GET " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n"));
    // One header line every 50 ms never finishes the request; each would reset a per-read timeout.
    bool closed = false;
    for (int line = 0; line < 60 && !closed; ++line) {
        closed = closesWithin(c, milliseconds(50));
        if (!closed) c.send("X-Line-" + std::to_string(line) + ": 1\r\n");
    }
    const double took = ms(Steady::now() - start);
    ASSERT_TRUE(closed) << "still open after " << took << " ms";
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 1500);
    server.reset();
    ASSERT_EQ(log->size(), 1u);
    // Cut before its header was whole: no method or path to name yet.
    EXPECT_NE(log->front().find(" - - 408 "), std::string::npos) << log->front();
    // The duration is the request's own, not the time since the server started or a library's guess.
    const double logged = std::stod(log->front().substr(log->front().rfind(' ') + 1));
    EXPECT_GE(logged, 250) << log->front();
    EXPECT_LT(logged, 1500) << log->front();
}

TEST(ScoreServerDeadlines, AnIdleKeepAliveConnectionIsClosedAfterItsTimeout) {
    TestServerConfig config;
    config.options.idleTimeout = milliseconds(200);
    TestServer server(std::move(config));
    auto c = server.client();
    ASSERT_EQ(c.get(kBoard0).status, 200);
    const auto start = Steady::now();
    ASSERT_TRUE(closesWithin(c, milliseconds(3000)));
    EXPECT_GE(ms(Steady::now() - start), 150);
    EXPECT_TRUE(eventually([&] { return server.http().openConnections() == 0; }));
}

TEST(ScoreServerDeadlines, OneAddressCannotHoldMoreThanItsShare) {
    TestServerConfig config;
    config.options.connectionsPerAddress = 3;
    TestServer server(std::move(config));
    std::vector<client::HttpClient> mine;
    for (int i = 0; i < 3; ++i) {
        mine.push_back(server.client());
        ASSERT_EQ(mine.back().get(kBoard0).status, 200) << i;
    }
    auto fourth = server.client();
    EXPECT_EQ(fourth.get(kBoard0).status, -1);
    client::Endpoint other = server.endpoint();
    other.sourceAddress = "127.0.0.2";
    EXPECT_EQ(client::HttpClient(other).get(kBoard0).status, 200);
    // A slot comes back when its connection closes.
    mine.pop_back();
    const auto deadline = Steady::now() + milliseconds(3000);
    int status = -1;
    while (status != 200 && Steady::now() < deadline)
        status = server.client().get(kBoard0).status;
    EXPECT_EQ(status, 200);
}

// Honest requests, each timed, half of them on a fresh connection.
std::vector<double> honestLatencies(const client::Endpoint& endpoint, int count) {
    std::vector<double> out;
    client::HttpClient kept(endpoint);
    for (int i = 0; i < count; ++i) {
        const auto start = Steady::now();
        client::Response r;
        if (i % 2 == 0) {
            r = kept.get(kBoard0);
        } else {
            client::HttpClient fresh(endpoint);
            r = fresh.post("/kevrit-hs/send_score_kevrit.php",
                           "playerName=Honest" + std::to_string(i) +
                               "&score=500&campaign=0&playerID=" + std::to_string(100000 + i),
                           "application/x-www-form-urlencoded");
        }
        out.push_back(r.status == 200 ? ms(Steady::now() - start) : 1e9);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Attack {
    std::string scheme;
    int slow;
    int idle;
};

void PrintTo(const Attack& a, std::ostream* os) {
    *os << a.scheme << " with " << a.slow << " slow and " << a.idle << " idle";
}

class ScoreServerHeldConnections : public ::testing::TestWithParam<Attack> {};

TEST_P(ScoreServerHeldConnections, HonestClientsStayFastAndStopIsPrompt) {
    const Attack& a = GetParam();
    if (!enoughFiles(2 * (a.slow + a.idle) + 512))
        GTEST_SKIP() << "the open-file limit is too low for this test";
    TempDir certs;
    TestServerConfig config;
    config.options.uploadRate = 0;
    // Deadlines long enough that the held connections stay for the whole test on a slow machine too
    // (cutting them is tested above): what is measured is honest traffic beside thousands of them.
    config.options.timeout = std::chrono::seconds(30);
    config.options.idleTimeout = std::chrono::seconds(30);
    if (a.scheme == "https") {
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
            "/CN=localhost "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            (certs.path() / "key.pem").string() + " -out " + (certs.path() / "cert.pem").string() +
            " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl tool not installed";
        config.options.certFile = (certs.path() / "cert.pem").string();
        config.options.keyFile = (certs.path() / "key.pem").string();
    }
    auto server = std::make_unique<TestServer>(std::move(config));
    client::HoldConfig slow;
    slow.endpoint = server->endpoint();
    slow.count = a.slow;
    slow.mode = client::HoldConfig::Mode::Slow;
    slow.interval = milliseconds(100);
    client::HoldConfig idle = slow;
    idle.count = a.idle;
    idle.mode = client::HoldConfig::Mode::Idle;
    client::HeldConnections slowHeld(slow);
    client::HeldConnections idleHeld(idle);
    ASSERT_TRUE(slowHeld.waitOpen(a.slow, milliseconds(60000)));
    ASSERT_TRUE(idleHeld.waitOpen(a.idle, milliseconds(60000)));
    const int held = a.slow + a.idle;
    EXPECT_GE(static_cast<int>(server->http().openConnections()), held);

    const auto latencies = honestLatencies(server->endpoint(), 200);
    const double p99 = latencies[latencies.size() * 99 / 100];
    EXPECT_LE(p99, 50) << "p50 " << latencies[latencies.size() / 2] << " ms, max " << latencies.back()
                       << " ms";
    // The held connections are still there: the honest ones did not wait for them to go.
    EXPECT_EQ(slowHeld.open() + idleHeld.open(), held);

    const auto stopAt = Steady::now();
    server.reset();  // stop() and wait for run() to return
    EXPECT_LT(ms(Steady::now() - stopAt), 2000);
}

INSTANTIATE_TEST_SUITE_P(ScoreServerAttacks, ScoreServerHeldConnections,
                         ::testing::Values(Attack{"http", 1000, 1000}, Attack{"https", 500, 500}),
                         [](const auto& info) { return info.param.scheme; });

}  // namespace
}  // namespace kemet::scores::test
