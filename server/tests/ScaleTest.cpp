// Past one machine: three kemet-scores processes on one PostgreSQL, as behind a balancer, and the
// binary's own start and stop.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "HeldConnections.h"
#include "HttpClient.h"
#include "HttpServer.h"
#include "PgCluster.h"
#include "ServerProcess.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

client::Endpoint at(int port) {
    client::Endpoint e;
    e.port = port;
    return e;
}

std::vector<std::string> serverArgs(const std::string& db) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-rate", "0", "--db-connections", "4", "--quiet"};
}

struct Upload {
    int board;
    std::string name;
    int id;
    int score;
};

std::string boardOf(int port, int board) {
    return client::HttpClient(at(port))
        .get("/kevrit-hs/get_highscore_kevrit.php?campaign=" + std::to_string(board))
        .body;
}

std::string entry(const Upload& u) {
    return u.name + ";" + std::to_string(u.score) + ";" + std::to_string(u.id) + ",";
}

// The board holds every acknowledged upload of its own, and besides them only uploads that were
// sent but not answered (stored by the killed process as it died: the game would send them again).
bool complete(const std::string& got, const std::vector<Upload>& acknowledged,
              const std::vector<Upload>& unanswered, int board) {
    std::size_t entries = 0;
    for (const auto& u : acknowledged) {
        if (u.board != board) continue;
        if (got.find(entry(u)) == std::string::npos) return false;
        ++entries;
    }
    for (const auto& u : unanswered)
        entries += u.board == board && got.find(entry(u)) != std::string::npos;
    return entries == static_cast<std::size_t>(std::count(got.begin(), got.end(), ','));
}

TEST(ScoreServerScale, ThreeProcessesOnOnePostgresAgreeAndAKilledOneLosesNothingAcknowledged) {
    auto& pg = PgCluster::shared();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL suite skipped: " << pg.whyNot();
    const std::string db = pg.freshDatabase();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(scoresBinary(), serverArgs(db)));
        ASSERT_GT(servers.back()->port(), 0) << servers.back()->startText();
    }
    const std::vector<int> ports = {servers[0]->port(), servers[1]->port(), servers[2]->port()};

    // Six clients spread uploads over the three processes, one after another as a balancer would,
    // with board reads from each in between. Process 1 is killed once 300 uploads are acknowledged.
    constexpr int kClients = 6;
    constexpr int kPerClient = 120;
    std::mutex mutex;
    std::vector<Upload> acknowledged;
    std::vector<Upload> unanswered;
    std::set<int> uploadedTo;
    std::atomic<int> acks{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::vector<client::HttpClient> conns;
            for (int port : ports)
                conns.emplace_back(at(port));
            for (int i = 0; i < kPerClient; ++i) {
                const int n = c * kPerClient + i;
                // Scores differ across every upload, so each board has one right order.
                const Upload u{n % 9, "p" + std::to_string(n), 100000 + n,
                               1000 + (n * 37) % 5000 * 8 + n % 8};
                const std::size_t target = static_cast<std::size_t>(n % 3);
                const auto r = conns[target].post(
                    "/kevrit-hs/send_score_kevrit.php",
                    "playerName=" + u.name + "&score=" + std::to_string(u.score) +
                        "&campaign=" + std::to_string(u.board) + "&playerID=" + std::to_string(u.id),
                    "application/x-www-form-urlencoded");
                std::unique_lock lock(mutex);
                if (r.status != 200) {
                    unanswered.push_back(u);
                } else {
                    acknowledged.push_back(u);
                    uploadedTo.insert(static_cast<int>(target));
                    if (++acks == 300 && !killed.exchange(true)) servers[1]->kill();
                }
                lock.unlock();
                conns[(target + 1) % 3].get("/kevrit-hs/get_highscore_kevrit.php?campaign=" +
                                            std::to_string(u.board));
            }
        });
    }
    for (auto& t : clients)
        t.join();
    const auto loadEnded = Steady::now();
    ASSERT_TRUE(killed.load());
    EXPECT_EQ(uploadedTo.size(), 3u);
    // Two in three uploads went to a live process; those to the dead one after its end failed.
    EXPECT_GT(acknowledged.size(), static_cast<std::size_t>(kClients * kPerClient * 2 / 3) - 10);

    // Every acknowledged upload, those the killed process took included, is on both survivors'
    // boards within the cache's second.
    const auto deadline = loadEnded + milliseconds(1000 + 250);
    std::map<int, std::string> boards;
    for (int board = 0; board < 9; ++board) {
        for (int s : {0, 2}) {
            std::string got = boardOf(ports[s], board);
            while (!complete(got, acknowledged, unanswered, board) && Steady::now() < deadline)
                got = boardOf(ports[s], board);
            EXPECT_TRUE(complete(got, acknowledged, unanswered, board))
                << "board " << board << " on process " << s;
            EXPECT_LT(std::count(got.begin(), got.end(), ','), 100);
            // Both show one board, in one order.
            if (s == 0) boards[board] = got;
            EXPECT_EQ(got, boards[board]) << "board " << board;
        }
    }

    // Ranks agree: a player's place is the same on both, and is its place on the board.
    for (std::size_t k = 0; k < acknowledged.size(); k += 17) {
        const Upload& u = acknowledged[k];
        const std::string query =
            "/kevrit-hs/get_player_position_kevrit.php?player='" + u.name + "'&id=" + std::to_string(u.id);
        const std::string a = client::HttpClient(at(ports[0])).get(query).body;
        const std::string b = client::HttpClient(at(ports[2])).get(query).body;
        EXPECT_EQ(a, b) << u.name;
        const std::string& board = boards[u.board];
        const auto place = std::count(board.begin(), board.begin() + board.find(entry(u)), ',') + 1;
        EXPECT_EQ(
            a, std::to_string(u.board) + ";" + std::to_string(place) + ";" + std::to_string(u.score) + ",");
    }
}

TEST(ScoreServerProcess, SaysWhatItCanHoldAndStopsOnSigtermWithSlowClientsHeld) {
    TempDir dir;
    ServerProcess server(scoresBinary(), {"--listen", "127.0.0.1:0", "--db",
                                          "sqlite:" + (dir.path() / "s.db").string(), "--quiet"});
    ASSERT_GT(server.port(), 0) << server.startText();
    EXPECT_NE(server.startText().find("holds up to "), std::string::npos) << server.startText();
    EXPECT_NE(server.startText().find(" per client address"), std::string::npos) << server.startText();
    if (raiseOpenFileLimit() < 1500)
        GTEST_SKIP() << "the open-file limit is too low for the held connections";
    client::HoldConfig slow;
    slow.endpoint = at(server.port());
    slow.count = 500;
    slow.mode = client::HoldConfig::Mode::Slow;
    slow.interval = milliseconds(100);
    client::HeldConnections held(slow);
    ASSERT_TRUE(held.waitOpen(500, milliseconds(20000)));
    EXPECT_EQ(
        client::HttpClient(at(server.port())).get("/kevrit-hs/get_highscore_kevrit.php?campaign=0").status,
        200);
    const double took = server.terminate(std::chrono::seconds(5));
    EXPECT_GE(took, 0) << "still running 5 s after SIGTERM";
    EXPECT_LT(took, 2000);
}

}  // namespace
}  // namespace kemet::scores::test
