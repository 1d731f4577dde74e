// What the transport refuses, and that it refuses at once: malformed and ambiguous requests,
// methods nobody serves, bodies and headers past their caps, with memory held flat meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "TestServer.h"

namespace kemet::scores::test {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kSend = "/kevrit-hs/send_score_kevrit.php";
const std::string kBoard0 = "/kevrit-hs/get_highscore_kevrit.php?campaign=0";
const std::string kForm = "playerName=Ani&score=50&campaign=1&playerID=123456";

struct RawCase {
    std::string what;
    std::string request;
    int status;
    bool staysOpen;  // a refusal that leaves the connection usable for the next request
};

std::string post(const std::string& extraHeaders, const std::string& body) {
    return "POST " + kSend + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "\r\n" + body;
}

// The body in two chunks, as a client streaming it would send it.
std::string chunked(const std::string& body) {
    const auto hex = [](std::size_t n) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%zx", n);
        return std::string(buf);
    };
    const std::size_t half = body.size() / 2;
    return hex(half) + "\r\n" + body.substr(0, half) + "\r\n" + hex(body.size() - half) + "\r\n" +
           body.substr(half) + "\r\n0\r\n\r\n";
}

std::vector<RawCase> rawCases() {
    std::string manyLines;
    for (int i = 0; i < 101; ++i)
        manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    const std::string len = std::to_string(kForm.size());
    return {
        {"two different lengths", post("Content-Length: " + len + "\r\nContent-Length: 5\r\n", kForm), 400,
         false},
        {"two equal lengths", post("Content-Length: " + len + "\r\nContent-Length: " + len + "\r\n", kForm),
         200, true},
        {"a length list that disagrees", post("Content-Length: " + len + ", 5\r\n", kForm), 400, false},
        {"chunked and a length", post("Transfer-Encoding: chunked\r\nContent-Length: " + len + "\r\n", kForm),
         400, false},
        {"an encoding other than chunked", post("Transfer-Encoding: gzip\r\n", kForm), 400, false},
        {"chunked within the limit", post("Transfer-Encoding: chunked\r\n", chunked(kForm)), 200, true},
        {"a post without a length", post("", ""), 411, false},
        {"TRACE", "TRACE / HTTP/1.1\r\nHost: x\r\n\r\n", 405, true},
        {"CONNECT", "CONNECT example.org:443 HTTP/1.1\r\nHost: example.org:443\r\n\r\n", 404, true},
        {"a made-up method on a game path", "BREW " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n\r\n", 405, true},
        {"a made-up method elsewhere", "BREW /pot HTTP/1.1\r\nHost: x\r\n\r\n", 404, true},
        {"PUT on the upload", "PUT " + kSend + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405,
         true},
        {"101 header lines", "GET " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n" + manyLines + "\r\n", 431, false},
        {"a 9 KB header line",
         "GET " + kBoard0 + " HTTP/1.1\r\nX-Big: " + std::string(9000, 'b') + "\r\n\r\n", 431, false},
        {"a 9 KB request line", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414,
         false},
        {"HTTP/2.0 in text", "GET " + kBoard0 + " HTTP/2.0\r\nHost: x\r\n\r\n", 505, false},
        {"not HTTP at all", "hello there\r\n\r\n", 400, false},
        {"an expectation nobody meets", post("Content-Length: " + len + "\r\nExpect: tea\r\n", ""), 417,
         false},
        {"a body over 4 KB announced", post("Content-Length: 5000\r\n", ""), 413, false},
    };
}

void PrintTo(const RawCase& c, std::ostream* os) {
    *os << c.what;
}

class ScoreServerRawRequests : public ::testing::TestWithParam<RawCase> {};

TEST_P(ScoreServerRawRequests, AreAnsweredAtOnceWithTheirStatus) {
    TestServerConfig config;
    config.options.uploadRate = 0;
    TestServer server(std::move(config));
    const RawCase& c = GetParam();
    auto cli = server.client();
    ASSERT_TRUE(cli.connect());
    const auto start = Steady::now();
    ASSERT_TRUE(cli.send(c.request));
    const auto r = cli.read();
    // Nothing waits for a timeout (the server's is 5 s): each answer comes as soon as it is known.
    const double took = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    EXPECT_LT(took, 1000) << c.what;
    ASSERT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_FALSE(r.body.empty()) << c.what;
    if (c.staysOpen) {
        EXPECT_EQ(cli.get(kBoard0).status, 200) << c.what;
    } else {
        EXPECT_EQ(r.header("Connection"), "close") << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(ScoreServerTransport, ScoreServerRawRequests, ::testing::ValuesIn(rawCases()),
                         [](const auto& info) { return caseName(info.param.what); });

TEST(ScoreServerTransport, PipelinedRequestsAreAllAnsweredInOrder) {
    TestServerConfig config;
    config.options.uploadRate = 0;
    TestServer server(std::move(config));
    auto cli = server.client();
    ASSERT_TRUE(cli.connect());
    const std::string get = "GET " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string body = "playerName=Ani&score=50&campaign=0&playerID=123456";
    ASSERT_TRUE(cli.send(get + post("Content-Length: " + std::to_string(body.size()) + "\r\n", body) + get +
                         "HEAD " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n\r\n" + get));
    const auto before = cli.read();
    const auto upload = cli.read();
    const auto after = cli.read();
    const auto head = cli.read(true);
    const auto last = cli.read();
    EXPECT_EQ(before.status, 200);
    EXPECT_EQ(before.body, "");
    EXPECT_EQ(upload.status, 200);
    EXPECT_EQ(after.body, "Ani;50;123456,");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), std::to_string(std::string("Ani;50;123456,").size()));
    EXPECT_EQ(last.body, "Ani;50;123456,");
}

TEST(ScoreServerTransport, AnExpectedContinueIsSentBeforeTheBody) {
    TestServer server;
    auto cli = server.client();
    ASSERT_TRUE(cli.connect());
    ASSERT_TRUE(cli.send(
        post("Content-Length: " + std::to_string(kForm.size()) + "\r\nExpect: 100-continue\r\n", "")));
    pollfd p{cli.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1) << "no 100 Continue before the body";
    ASSERT_TRUE(cli.send(kForm));
    EXPECT_EQ(cli.read().status, 200);
}

TEST(ScoreServerTransport, RefusalsAreLoggedWithTheirOwnDurations) {
    TestServerConfig config;
    const auto lines = captureLog(config.options);
    {
        TestServer server(std::move(config));
        for (const std::string& raw :
             {"GET " + kBoard0 + " HTTP/1.1\r\nX-Big: " + std::string(9000, 'b') + "\r\n\r\n",
              post("Content-Length: 3\r\nContent-Length: 5\r\n", "abc"),
              std::string("TRACE / HTTP/1.1\r\n\r\n")}) {
            auto cli = server.client();
            ASSERT_TRUE(cli.connect());
            ASSERT_TRUE(cli.send(raw));
            ASSERT_GT(cli.read().status, 0);
        }
    }
    ASSERT_EQ(lines->size(), 3u);
    std::sort(lines->begin(), lines->end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find(' ')) < b.substr(b.find(' '));
    });
    EXPECT_NE((*lines)[0].find(" - - 400 "), std::string::npos) << (*lines)[0];
    EXPECT_NE((*lines)[1].find(" - - 431 "), std::string::npos) << (*lines)[1];
    EXPECT_NE((*lines)[2].find(" TRACE / 405 "), std::string::npos) << (*lines)[2];
    for (const auto& line : *lines) {
        const double took = std::stod(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(took, 0) << line;
        EXPECT_LT(took, 1000) << line;
    }
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Streams `head` and then `piece` over and over (up to `total` bytes) until the server answers;
// returns the status and how much was sent by then.
std::pair<int, std::size_t> flood(const client::Endpoint& e, const std::string& head,
                                  const std::string& piece, std::size_t total) {
    client::HttpClient cli(e, milliseconds(10000));
    if (!cli.connect() || !cli.send(head)) return {-1, 0};
    const int fd = cli.fd();
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t sent = 0;
    std::size_t offset = 0;
    const auto until = Steady::now() + std::chrono::seconds(20);
    while (sent < total && Steady::now() < until) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        if (p.revents & (POLLIN | POLLERR | POLLHUP)) break;
        const long n = ::send(fd, piece.data() + offset, piece.size() - offset, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
        offset = (offset + static_cast<std::size_t>(n)) % piece.size();
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {cli.read().status, sent};
}

TEST(ScoreServerTransport, HugeBodiesAndHeaderFloodsAreCutShortAndMemoryStaysFlat) {
    TestServer server;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(server.get(kBoard0).first, 200);
    const long baseline = residentKb();
    std::atomic<long> peak{baseline};
    std::atomic<bool> attacking{true};
    std::thread watch([&] {
        while (attacking) {
            peak = std::max(peak.load(), residentKb());
            std::this_thread::yield();
        }
    });
    constexpr std::size_t k300Mb = 300u << 20;
    const std::string chunk = "1000\r\n" + std::string(4096, 'a') + "\r\n";
    const std::string chunkedHead =
        "POST " + kSend +
        " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    const std::string headerHead = "GET " + kBoard0 + " HTTP/1.1\r\nHost: x\r\n";
    std::vector<std::pair<int, std::size_t>> chunked(8);
    std::vector<std::pair<int, std::size_t>> headers(8);
    std::vector<std::thread> attackers;
    for (int i = 0; i < 8; ++i) {
        attackers.emplace_back([&, i] { chunked[i] = flood(server.endpoint(), chunkedHead, chunk, k300Mb); });
        attackers.emplace_back(
            [&, i] { headers[i] = flood(server.endpoint(), headerHead, "X-A: b\r\n", 8'000'000); });
    }
    for (auto& t : attackers)
        t.join();
    attacking = false;
    watch.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(chunked[i].first, 413) << i;
        // Refused after its first 4 KB: what got through is what the sockets' buffers took meanwhile.
        EXPECT_LT(chunked[i].second, 16u << 20) << i;
        EXPECT_EQ(headers[i].first, 431) << i;
        EXPECT_LT(headers[i].second, 16u << 20) << i;
    }
    EXPECT_LT(peak.load() - baseline, 48 * 1024)
        << "grew from " << baseline << " KB to " << peak.load() << " KB";
    EXPECT_LT(residentKb() - baseline, 32 * 1024);
    EXPECT_EQ(server.get(kBoard0).first, 200);
}

}  // namespace
}  // namespace kemet::scores::test
