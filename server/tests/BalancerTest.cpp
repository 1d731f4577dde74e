// The shipped balancer configuration (deploy/haproxy.cfg) run on loopback with two servers behind
// it: TLS ends there, requests reach both servers, and the upload limit still counts players.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "HttpClient.h"
#include "PgCluster.h"
#include "ServerProcess.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string findHaproxy() {
    for (const char* p : {"/usr/sbin/haproxy", "/usr/bin/haproxy", "/usr/local/sbin/haproxy"}) {
        if (access(p, X_OK) == 0) return p;
    }
    return {};
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(ScoreServerBalancer, HaproxyEndsTlsSpreadsRequestsAndTheLimitCountsPlayers) {
    const std::string haproxy = findHaproxy();
    if (haproxy.empty()) GTEST_SKIP() << "haproxy not installed (server/setup installs it)";
    auto& pg = PgCluster::shared();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL suite skipped: " << pg.whyNot();
    TempDir dir;
    const std::string cert = (dir.path() / "cert.pem").string();
    const std::string key = (dir.path() / "key.pem").string();
    const std::string made =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(made.c_str()) != 0) GTEST_SKIP() << "openssl tool not installed";
    const std::string both = (dir.path() / "lb.pem").string();
    {
        std::ofstream out(both);
        out << std::ifstream(cert).rdbuf() << std::ifstream(key).rdbuf();
    }
    const std::string db = pg.freshDatabase();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 2; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(
            scoresBinary(),
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--cert", cert, "--key", key, "--db", db,
                                     "--client-address-header", "X-Forwarded-For",
                                     "--connections-per-address", "0", "--upload-rate", "0.001",
                                     "--upload-burst", "2", "--quiet"},
            "serving https on 127.0.0.1"));
        ASSERT_GT(servers.back()->port(), 0) << servers.back()->startText();
    }
    const int port = freePort();
    const fs::path config = fs::path(KEMET_SCORES_SOURCE_DIR) / "deploy" / "haproxy.cfg";
    ServerProcess balancer("/usr/bin/env",
                           {"KEMET_LB_BIND=127.0.0.1:" + std::to_string(port), "KEMET_LB_CERT=" + both,
                            "KEMET_LB_SERVER1=127.0.0.1:" + std::to_string(servers[0]->port()),
                            "KEMET_LB_SERVER2=127.0.0.1:" + std::to_string(servers[1]->port()),
                            "KEMET_LB_SERVER_CA=" + cert, haproxy, "-db", "-f", config.string()},
                           "");
    client::Endpoint front;
    front.scheme = "https";
    front.port = port;
    front.caFile = cert;  // the players' side is checked too
    // It listens once it has read its configuration.
    const auto until = Steady::now() + std::chrono::seconds(10);
    int status = -1;
    while (status != 200 && Steady::now() < until && balancer.running())
        status = client::HttpClient(front).get("/kevrit-hs/get_highscore_kevrit.php?campaign=0").status;
    ASSERT_EQ(status, 200) << "the balancer never answered";

    // One player claiming a new address on every upload: the balancer's entry, the last, counts.
    // Each server lets a player send two (the burst) before 429, and the balancer alternates, so four
    // get through: both servers took uploads, and the claims bought nothing.
    client::HttpClient player(front);
    int accepted = 0;
    int limited = 0;
    for (int i = 0; i < 10; ++i) {
        const auto r =
            player.post("/kevrit-hs/send_score_kevrit.php",
                        "playerName=Spoofer&score=" + std::to_string(900 - i) + "&campaign=2&playerID=424242",
                        "application/x-www-form-urlencoded",
                        {{"X-Forwarded-For", "198.51.100." + std::to_string(i + 1)}});
        accepted += r.status == 200;
        limited += r.status == 429;
    }
    EXPECT_EQ(accepted, 4);
    EXPECT_EQ(limited, 6);
    // Another player, from another address, has a bucket of its own.
    client::Endpoint elsewhere = front;
    elsewhere.sourceAddress = "127.0.0.7";
    EXPECT_EQ(
        client::HttpClient(elsewhere)
            .post("/kevrit-hs/send_score_kevrit.php", "playerName=Other&score=500&campaign=2&playerID=434343",
                  "application/x-www-form-urlencoded")
            .status,
        200);
    // A body past the servers' limit is refused at the balancer already.
    EXPECT_EQ(player
                  .post("/kevrit-hs/send_score_kevrit.php", std::string(5000, 'a'),
                        "application/x-www-form-urlencoded")
                  .status,
              413);
    // Both servers show the stored results, whichever the balancer asks.
    const auto seen = Steady::now() + std::chrono::milliseconds(1500);
    std::string board;
    int sameTwice = 0;
    while (sameTwice < 2 && Steady::now() < seen) {
        board = client::HttpClient(front).get("/kevrit-hs/get_highscore_kevrit.php?campaign=2").body;
        sameTwice = board == "Other;500;434343,Spoofer;897;424242," ? sameTwice + 1 : 0;
    }
    EXPECT_EQ(board, "Other;500;434343,Spoofer;897;424242,");
    EXPECT_EQ(sameTwice, 2);
}

}  // namespace
}  // namespace kemet::scores::test
