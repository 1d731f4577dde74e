#include "SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>

#include "Schema.h"

namespace kemet::scores {

namespace {

constexpr const char* kTouch = "SELECT COUNT(*) FROM schema_version";
constexpr std::int64_t kLogSizeLimit = 4 << 20;
// The checkpointer is woken when the log holds this many frames (of 4 KB), not only once a second.
constexpr int kWakeFrames = 256;
// A log this long is restarted (its file cut back) once copied.
constexpr int kRestartFrames = 512;
// Should the checkpointer fall behind, the writer checkpoints itself from this size on.
constexpr int kWriterCheckpointFrames = 1024;

// SQLite's own busy handler sleeps 1, 2, 5, 10 ms and more between tries, far longer than our
// transactions hold a lock; yield first, then sleep a millisecond at a time, for up to 5 s.
int waitForLock(void*, int tries) {
    constexpr int kYields = 2000;
    constexpr int kGiveUp = kYields + 5000;
    if (tries >= kGiveUp) return 0;
    if (tries < kYields)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Binds by name so "$2" before "$1" in a statement still lands right.
void bindAt(sqlite3* db, sqlite3_stmt* st, int n, auto bindFn) {
    const std::string key = "$" + std::to_string(n);
    const int index = sqlite3_bind_parameter_index(st, key.c_str());
    if (index == 0) return;  // the statement does not use this parameter
    if (bindFn(index) != SQLITE_OK) fail(db, "bind");
}

}  // namespace

// One sqlite3 handle with its prepared statements, kept for the handle's life.
class SqliteStore::Connection {
  public:
    Connection(const std::string& path, bool writer) {
        const int flags = SQLITE_OPEN_READWRITE | (writer ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_handler(db_, waitForLock, nullptr);
        if (writer) {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=NORMAL");
            // When the log restarts, its file is cut back to this size instead of keeping its peak.
            exec("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit));
        }
    }
    ~Connection() {
        for (auto& [_, st] : statements_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(std::string_view text) {
        char* err = nullptr;
        if (sqlite3_exec(db_, std::string(text).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = err ? err : "unknown";
            sqlite3_free(err);
            throw StoreError("sqlite: " + why);
        }
    }

    // A statement reset and cleared, ready to bind; prepared once per connection.
    sqlite3_stmt* statement(std::string_view text) {
        // The lookup compares the pointer, not the text, so pass only SQL constants that stay in
        // place as long as the connection. A reused buffer would bring back the statement for
        // whatever SQL it held before.
        auto it = statements_.find(text.data());
        if (it == statements_.end()) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                   &st, nullptr) != SQLITE_OK)
                fail(db_, "prepare");
            it = statements_.emplace(text.data(), st).first;
        }
        // An exception can leave a cached statement in the middle of its rows, and a reset alone
        // would keep the old bindings.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }

    void bindInt(sqlite3_stmt* st, int n, std::int64_t v) {
        bindAt(db_, st, n, [&](int i) { return sqlite3_bind_int64(st, i, v); });
    }
    void bindDouble(sqlite3_stmt* st, int n, double v) {
        bindAt(db_, st, n, [&](int i) { return sqlite3_bind_double(st, i, v); });
    }
    void bindText(sqlite3_stmt* st, int n, const std::string& v) {
        bindAt(db_, st, n, [&](int i) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive this
            // call.
            return sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        });
    }

    // Steps once; true while a row is there.
    bool step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "step");
    }

    int changes() const { return sqlite3_changes(db_); }

    // Copies what it can of the log into the database without blocking readers or the writer;
    // returns the frames copied. A connection only sees the log once it has read the database, so
    // it reads first: otherwise SQLite reports success having copied nothing.
    // A log of `restartFrames` or more is then restarted: that waits for the readers of its older
    // frames (milliseconds) and holds the writer meanwhile, since with readers always busy the log
    // would otherwise rarely start over and its file would keep growing.
    int checkpoint(int restartFrames = std::numeric_limits<int>::max()) {
        sqlite3_stmt* st = statement(kTouch);
        step(st);
        sqlite3_reset(st);
        int logFrames = 0;
        int copied = 0;
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
            SQLITE_OK)
            return 0;
        copied = std::max(copied, 0);
        if (logFrames < restartFrames) return copied;
        int more = 0;
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, &logFrames, &more) ==
            SQLITE_OK)
            copied += std::max(more - copied, 0);
        return copied;
    }

    // Calls `onCommit(frames in the log)` after every commit. Replaces SQLite's own automatic
    // checkpoint, so the callback takes over that job.
    void onCommit(int (*hook)(void*, sqlite3*, const char*, int), void* arg) {
        sqlite3_wal_hook(db_, hook, arg);
    }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the SQL constant's address
};

// A reader borrowed from the pool for one query.
class SqliteStore::ReaderLease {
  public:
    // Takes an idle connection if there is one, else opens a new one while readersLeft_ allows,
    // else waits. With readers = 8, eight queries at once can open eight connections, and a ninth
    // waits until a lease ends.
    explicit ReaderLease(SqliteStore& store) : store_(store) {
        std::unique_lock lock(store_.readersMutex_);
        store_.readerFreed_.wait(lock,
                                 [&] { return !store_.idleReaders_.empty() || store_.readersLeft_ > 0; });
        if (!store_.idleReaders_.empty()) {
            conn_ = std::move(store_.idleReaders_.back());
            store_.idleReaders_.pop_back();
            return;
        }
        // The slot is claimed before the lock is released, so parallel leases cannot open more
        // than the limit while the file is being opened.
        --store_.readersLeft_;
        lock.unlock();
        try {
            conn_ = std::make_unique<Connection>(store_.path_, false);
        } catch (...) {
            std::lock_guard relock(store_.readersMutex_);
            ++store_.readersLeft_;
            throw;
        }
    }
    ~ReaderLease() {
        {
            std::lock_guard lock(store_.readersMutex_);
            store_.idleReaders_.push_back(std::move(conn_));
        }
        store_.readerFreed_.notify_one();
    }
    Connection& operator*() { return *conn_; }

  private:
    SqliteStore& store_;
    std::unique_ptr<Connection> conn_;
};

namespace {

void migrate(SqliteStore::Connection& db) {
    // Takes the write lock before the version is read, so two processes opening the same file
    // cannot both run the same migration.
    db.exec("BEGIN IMMEDIATE");
    try {
        db.exec(sql::kCreateVersionTable);
        sqlite3_stmt* st = db.statement(sql::kSelectVersion);
        db.step(st);
        const auto version = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
        const auto& all = sql::migrations();
        // The stored version counts the migrations already run, so it is also the index of the
        // next one. At version 2 with four migrations, all[2] and all[3] run and record 3 and 4.
        for (std::size_t v = version; v < all.size(); ++v) {
            for (std::string_view statement : all[v])
                db.exec(statement);
            sqlite3_stmt* ins = db.statement(sql::kInsertVersion);
            db.bindInt(ins, 1, static_cast<std::int64_t>(v + 1));
            db.step(ins);
        }
        // Schema changes and version rows commit together, so neither can be saved without the
        // other.
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, int readers) : path_(path), readersLeft_(readers) {
    writer_ = std::make_unique<Connection>(path, true);
    migrate(*writer_);
    writer_->onCommit(
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<SqliteStore*>(self)->logGrew(frames);
            return SQLITE_OK;
        },
        this);
    checkpointer_ = std::thread([this, db = std::make_shared<Connection>(path, false)] {
        std::unique_lock lock(checkpointMutex_);
        while (!stopping_) {
            checkpointWake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || logFull_; });
            logFull_ = false;
            lock.unlock();
            {
                std::lock_guard running(checkpointRunning_);
                checkpointed_ += db->checkpoint(kRestartFrames);
            }
            lock.lock();
        }
    });
}

// Runs on the writer, inside submit(), after each commit: no other statement may run here.
void SqliteStore::logGrew(int frames) {
    logFrames_ = frames;
    if (frames < kWakeFrames) return;
    {
        std::lock_guard lock(checkpointMutex_);
        logFull_ = true;
    }
    checkpointWake_.notify_one();
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
    std::lock_guard lock(writerMutex_);
    std::lock_guard running(checkpointRunning_);
    writer_->checkpoint();
}

std::int64_t SqliteStore::checkpointedFrames() const {
    return checkpointed_.load();
}

bool SqliteStore::submit(int campaign, const std::string& name, int playerId, double score,
                         std::int64_t stamp) {
    std::lock_guard lock(writerMutex_);
    sqlite3_stmt* st = writer_->statement(sql::kSubmit);
    writer_->bindInt(st, 1, campaign);
    writer_->bindText(st, 2, name);
    writer_->bindInt(st, 3, playerId);
    writer_->bindDouble(st, 4, score);
    writer_->bindInt(st, 5, stamp);
    writer_->step(st);
    const bool changed = writer_->changes() > 0;
    sqlite3_reset(st);
    // The checkpointer has fallen behind (a starved thread on a busy machine): the writer checkpoints
    // itself, after the checkpointer's own if one is under way (SQLite runs one at a time), so the log
    // stays bounded whatever the scheduling, at the cost of this upload's wait.
    if (logFrames_ >= kWriterCheckpointFrames) {
        std::lock_guard running(checkpointRunning_);
        checkpointed_ += writer_->checkpoint(kRestartFrames);
        logFrames_ = 0;
    }
    return changed;
}

std::vector<ScoreEntry> SqliteStore::top(int campaign, int limit) {
    ReaderLease lease(*this);
    Connection& db = *lease;
    sqlite3_stmt* st = db.statement(sql::kTop);
    db.bindInt(st, 1, campaign);
    db.bindInt(st, 2, limit);
    std::vector<ScoreEntry> out;
    while (db.step(st)) {
        // The text is fetched before its byte count, which then measures the converted text. A
        // NULL name gives a null pointer and zero bytes, hence an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out.push_back({std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
                       sqlite3_column_double(st, 1), sqlite3_column_int(st, 2)});
    }
    sqlite3_reset(st);
    return out;
}

std::vector<BoardPosition> SqliteStore::positions(const std::string& name, int playerId, int firstCampaign,
                                                  int lastCampaign) {
    ReaderLease lease(*this);
    Connection& db = *lease;
    sqlite3_stmt* st = db.statement(sql::kPositions);
    db.bindText(st, 1, name);
    db.bindInt(st, 2, playerId);
    db.bindInt(st, 3, firstCampaign);
    db.bindInt(st, 4, lastCampaign);
    std::vector<BoardPosition> out;
    while (db.step(st)) {
        // Columns are read by number as campaign, position and score, so a change to kPositions
        // must keep that order.
        out.push_back({sqlite3_column_int(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_double(st, 2)});
    }
    sqlite3_reset(st);
    return out;
}

}  // namespace kemet::scores
