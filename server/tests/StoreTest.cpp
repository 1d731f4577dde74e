// One storage suite for both stores: the same queries must rank the same way.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "PgCluster.h"
#include "PgStore.h"
#include "SplitStore.h"
#include "SqliteStore.h"
#include "StoreFactory.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

enum class Kind { Sqlite, Postgres };

class ScoreServerStore : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam() == Kind::Sqlite) {
            location_ = (dir_.path() / "scores.db").string();
        } else {
            auto& pg = PgCluster::shared();
            // A skip in SetUp also keeps the test body from running, so no test dereferences the
            // store_ that is still null here.
            if (!pg.available()) GTEST_SKIP() << "PostgreSQL suite skipped: " << pg.whyNot();
            location_ = pg.freshDatabase();
        }
        store_ = open();
    }

    // Opens whatever location_ names, so a second call in the same test reaches the same data. The
    // reopening test relies on this.
    std::unique_ptr<Store> open() {
        if (GetParam() == Kind::Sqlite) return std::make_unique<SqliteStore>(location_, 4);
        return std::make_unique<PgStore>(location_, 4);
    }

    // Members are destroyed in reverse order, so the store closes its database file before the
    // folder object that holds it goes.
    TempDir dir_;
    std::string location_;
    std::unique_ptr<Store> store_;
};

std::string names(const std::vector<ScoreEntry>& board) {
    std::string out;
    for (const auto& e : board)
        out += e.name + " ";
    return out;
}

// The lower score ranks higher, and equal scores go to the lower stamp. 499.5 leads, then 500 at
// stamp 10, then 500 at stamp 20. The rows go in out of order, so insertion order cannot produce
// the right answer by chance.
TEST_P(ScoreServerStore, RanksByScoreThenStamp) {
    Store& s = *store_;
    EXPECT_TRUE(s.submit(1, "late", 100002, 500, 20));
    EXPECT_TRUE(s.submit(1, "early", 100001, 500, 10));
    EXPECT_TRUE(s.submit(1, "best", 100003, 499.5, 30));
    EXPECT_TRUE(s.submit(2, "elsewhere", 100004, 1, 40));
    EXPECT_EQ(names(s.top(1, 10)), "best early late ");
    EXPECT_EQ(names(s.top(1, 2)), "best early ");
    EXPECT_DOUBLE_EQ(s.top(1, 1).front().score, 499.5);
    EXPECT_EQ(s.top(1, 1).front().playerId, 100003);
    // The last two arguments are the first and last campaign to cover. The entry on campaign 2 has
    // a better score but must not push this player down on campaign 1.
    const auto late = s.positions("late", 100002, 0, 8);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].campaign, 1);
    EXPECT_EQ(late[0].position, 3);
    EXPECT_DOUBLE_EQ(late[0].score, 500);
}

TEST_P(ScoreServerStore, KeepsOnlyTheBestPerPlayerAndSaysWhenItChanged) {
    Store& s = *store_;
    EXPECT_TRUE(s.submit(3, "Ani", 123456, 700, 1));
    EXPECT_TRUE(s.submit(3, "Bek", 654321, 700, 2));
    // submit returns true only when the board changed. An equal score is no improvement, and
    // moving Ani's stamp from 1 to 3 would wrongly put Bek, at stamp 2, ahead.
    EXPECT_FALSE(s.submit(3, "Ani", 123456, 700, 3));  // a resend keeps the first stamp
    EXPECT_FALSE(s.submit(3, "Ani", 123456, 800, 4));
    EXPECT_EQ(names(s.top(3, 10)), "Ani Bek ");
    // 600 beats the stored 700, so Bek's row is replaced rather than added to, and the board still
    // has two entries.
    EXPECT_TRUE(s.submit(3, "Bek", 654321, 600, 5));
    EXPECT_EQ(names(s.top(3, 10)), "Bek Ani ");
    EXPECT_EQ(s.top(3, 10).size(), 2u);
}

TEST_P(ScoreServerStore, PositionsCoverTheAskedRangeOnly) {
    Store& s = *store_;
    s.submit(0, "Ani", 123456, 50, 1);
    s.submit(8, "Ani", 123456, 80, 2);
    // Far outside 0 to 8, so the first query must leave it out and the second, whose range is this
    // one campaign, must return nothing else.
    s.submit(522026, "Ani", 123456, 90, 3);
    s.submit(8, "Bek", 111111, 10, 4);
    const auto regions = s.positions("Ani", 123456, 0, 8);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].campaign, 0);
    EXPECT_EQ(regions[0].position, 1);
    // Results come in campaign order. Ani's 80 on campaign 8 is behind Bek's 10, hence second
    // place there.
    EXPECT_EQ(regions[1].campaign, 8);
    EXPECT_EQ(regions[1].position, 2);
    const auto week = s.positions("Ani", 123456, 522026, 522026);
    ASSERT_EQ(week.size(), 1u);
    EXPECT_EQ(week[0].position, 1);
    // Name and id must both match, and the name's case counts.
    EXPECT_TRUE(s.positions("Ani", 999999, 0, 8).empty());
    EXPECT_TRUE(s.positions("ani", 123456, 0, 8).empty());
}

TEST_P(ScoreServerStore, NamesAreDataNotSql) {
    Store& s = *store_;
    // The names try to close a quoted literal, to add a condition that is true for every row, and
    // to look like a PostgreSQL "$1" parameter. The last mixes Cyrillic with an apostrophe.
    const std::string hostile[] = {"'); DROP TABLE scores; --", "' OR 1=1 --", "\\' $1", "Жуков & O'Brien"};
    // Scores rise from 100 to 103, so the board comes back in the order of the array and can be
    // compared by index.
    for (int i = 0; i < 4; ++i)
        s.submit(5, hostile[i], 100001 + i, 100 + i, i);
    const auto board = s.top(5, 10);
    ASSERT_EQ(board.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(board[i].name, hostile[i]);
    // Only the row with this exact name and id may match. Had the text run as a condition, the
    // other rows would match as well.
    EXPECT_EQ(s.positions("' OR 1=1 --", 100002, 0, 8).size(), 1u);
}

TEST_P(ScoreServerStore, ReopeningKeepsDataAndSchema) {
    store_->submit(4, "Ani", 123456, 70, 1);
    // The first store must be gone before the second opens, so that the rows read below come from
    // the database and not from anything the old object held.
    store_.reset();
    store_ = open();  // migrations run again and find nothing to do
    EXPECT_EQ(names(store_->top(4, 10)), "Ani ");
    store_->submit(4, "Bek", 654321, 60, 2);
    EXPECT_EQ(names(store_->top(4, 10)), "Bek Ani ");
}

TEST_P(ScoreServerStore, ConcurrentWritersAndReadersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Each thread writes one player of its own, and each score beats the one before,
                // from 1000 down to 1000 - 39 = 961. A lost last write would leave a higher score
                // on the board.
                store_->submit(6, "p" + std::to_string(t), 100000 + t, 1000 - i, t * 100 + i);
                store_->top(6, 100);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    const auto board = store_->top(6, 100);
    ASSERT_EQ(board.size(), 6u);
    for (const auto& e : board)
        EXPECT_DOUBLE_EQ(e.score, 961);
}

// The lambda names each instance after its store, so a failing test shows which one broke.
INSTANTIATE_TEST_SUITE_P(ScoreServerStores, ScoreServerStore, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const auto& info) { return info.param == Kind::Sqlite ? "Sqlite" : "Postgres"; });

TEST(ScoreServerPostgresEndpoints, TheGameClientsPathsWorkOnPostgres) {
    auto& pg = PgCluster::shared();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL suite skipped: " << pg.whyNot();
    TestServerConfig config;
    config.store = std::make_unique<PgStore>(pg.freshDatabase(), 4);
    TestServer server(std::move(config));
    ASSERT_EQ(server.upload("Жуков", "300", "2", "222222"), 200);
    ASSERT_EQ(server.upload("O'Brien", "300", "2", "333333"), 200);
    // Sends the first upload again with the same score. It is answered 200 like the others but
    // must keep its first stamp, or O'Brien would move ahead in the tie checked below.
    ASSERT_EQ(server.upload("Жуков", "300", "2", "222222"), 200);
    EXPECT_EQ(server.get("/kevrit-hs/get_highscore_kevrit.php?campaign=2").second,
              "Жуков;300;222222,O'Brien;300;333333,");
    // The answer reads campaign;place;score, so O'Brien is second on campaign 2 with 300. %27 in
    // the query is the apostrophe of the name.
    EXPECT_EQ(server.get("/kevrit-hs/get_player_position_kevrit.php?player='O%27Brien'&id=333333").second,
              "2;2;300,");
    // The player has no score on campaign 522026, and the answer for that is "0;0", not an empty
    // body.
    EXPECT_EQ(server
                  .get("/kevrit-hs/get_player_position_campaign_kevrit.php?player='O%27Brien'&id=333333"
                       "&campaign=522026")
                  .second,
              "0;0");
}

}  // namespace
}  // namespace kemet::scores::test

namespace kemet::scores::test {
namespace {

TEST(ScoreServerSplitStore, UploadsGoToThePrimaryAndReadsToTheReplica) {
    TempDir dir;
    auto primary = std::make_unique<SqliteStore>((dir.path() / "primary.db").string());
    auto replica = std::make_unique<SqliteStore>((dir.path() / "replica.db").string());
    // The references are taken before the move empties both pointers. The stores themselves stay
    // where they are, so each side can be looked at directly for as long as split lives.
    Store& primaryView = *primary;
    Store& replicaView = *replica;
    SplitStore split(std::move(primary), std::move(replica));
    EXPECT_TRUE(split.submit(1, "Ani", 123456, 50, 1));
    EXPECT_EQ(primaryView.top(1, 10).size(), 1u);
    EXPECT_TRUE(split.top(1, 10).empty());  // the replica has not seen it (no replication here)
    replicaView.submit(1, "Bek", 654321, 60, 2);
    ASSERT_EQ(split.top(1, 10).size(), 1u);
    EXPECT_EQ(split.top(1, 10)[0].name, "Bek");
    EXPECT_EQ(split.positions("Bek", 654321, 0, 8).size(), 1u);
}

// Pointed at the primary's own database, a replica opened without migrating reads what was written.
TEST(ScoreServerSplitStore, PostgresReplicaOpensWithoutMigrating) {
    auto& pg = PgCluster::shared();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL suite skipped: " << pg.whyNot();
    const std::string db = pg.freshDatabase();
    // Primary and replica are the same database here, so a row written through one side is visible
    // to reads from the other without any replication.
    auto store = openStore(db, db, 2);
    EXPECT_TRUE(store->submit(3, "Ani", 123456, 70, 1));
    ASSERT_EQ(store->top(3, 10).size(), 1u);
    EXPECT_EQ(store->positions("Ani", 123456, 0, 8).at(0).position, 1);
}

TEST(ScoreServerSplitStore, AReplicaNeedsPostgres) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "s.db").string();
    // An SQLite primary cannot be paired with a replica; openStore throws rather than returning a
    // store that ignores it.
    EXPECT_THROW(openStore(db, "postgresql://kemet@/replica", 2), StoreError);
    EXPECT_TRUE(openStore(db, "", 2)->top(0, 1).empty());
}

}  // namespace
}  // namespace kemet::scores::test

namespace kemet::scores::test {
namespace {

// Gives 0 when the size cannot be read, for example before the log exists. The error_code overload
// matters because an exception leaving a writer thread would end the whole test process.
std::uintmax_t fileSize(const std::filesystem::path& p) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : n;
}

// Sustained uploads with readers alongside, as under load: the log must be copied into the
// database as it goes and stay a few megabytes, not grow with every upload.
TEST(ScoreServerSqliteLog, StaysAFewMegabytesUnderSustainedUploads) {
    TempDir dir;
    const auto path = dir.path() / "scores.db";
    SqliteStore store(path.string(), 4);
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 2000;
    std::atomic<bool> writing{true};
    std::atomic<std::uintmax_t> largestLog{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            while (writing) {
                store.top(r, 100);
                store.positions("p" + std::to_string(r), 100000 + r, 0, 8);
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kPerWriter; ++i) {
                const int n = w * kPerWriter + i;
                // n runs from 0 to 7999 without repeats across the writers, so each upload is a
                // new player and adds a row. They spread over nine boards, about 889 rows each.
                store.submit(n % 9, "p" + std::to_string(n), 100000 + n % 900000, 1000 + n % 5000, n);
                if (i % 25 == 0) {
                    // SQLite keeps its write-ahead log beside the database under the same name
                    // with "-wal" added. Each writer samples its size on every 25th upload, 80
                    // times in all.
                    const auto now = fileSize(path.string() + "-wal");
                    auto seen = largestLog.load();
                    // Keeps the maximum without a lock. A failed exchange reloads seen, so the
                    // loop ends once this size is stored or another thread has stored one at least
                    // as large.
                    while (now > seen && !largestLog.compare_exchange_weak(seen, now)) {
                    }
                }
            }
        });
    }
    for (auto& t : writers)
        t.join();
    // Cleared only after the writers are joined, so the readers stay active through the whole run,
    // which is when they could hold up copying the log.
    writing = false;
    for (auto& t : readers)
        t.join();
    EXPECT_GT(store.checkpointedFrames(), 0);
    // 8u << 20 is 8 MiB. The limit applies to the largest size sampled during the run, not to what
    // is left at the end.
    EXPECT_LT(largestLog.load(), 8u << 20) << "the log grew to " << largestLog.load() << " bytes";
    // The rows reached the database file itself, not just the log.
    EXPECT_GT(fileSize(path), 512u << 10);
    // Board 0 holds 889 rows, so a limit of 100 must come back full.
    EXPECT_EQ(store.top(0, 100).size(), 100u);
}

}  // namespace
}  // namespace kemet::scores::test
