/*
 * Keeps the scores in PostgreSQL. The constructor can bring the schema up to date on a connection
 * of its own; after that submit, top and positions each take a Lease, which borrows an idle
 * Connection or opens one, run a prepared statement on it and convert the text result. The
 * connection returns to the pool when the Lease ends. mutex_ guards idle_ and left_, and a failed
 * connection or statement surfaces as StoreError.
 */
#include "PgStore.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>

#include "Schema.h"

namespace kemet::scores {

namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Seventeen significant digits are enough for a double to survive the trip through text unchanged,
// which keeps the comparison with the stored score exact.
std::string toText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Text that does not start with a number gives 0, including the empty string libpq returns when a
// command has no row count.
std::int64_t toInt(const char* text) {
    std::int64_t v = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), v);
    return v;
}

double toDouble(const char* text) {
    double v = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), v);
    return v;
}

constexpr const char* kSubmitName = "kemet_submit";
constexpr const char* kTopName = "kemet_top";
constexpr const char* kPositionsName = "kemet_positions";

}  // namespace

class PgStore::Connection {
  public:
    // Pass false for prepared while the scores table may not exist yet, because the server checks
    // the statements against it when they are prepared.
    explicit Connection(const std::string& conninfo, bool prepared = true)
        : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. The
            // destructor does not run when a constructor throws, so the handle must be released
            // here.
            const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw StoreError("cannot connect to PostgreSQL: " + why);
        }
        // Notices such as "table exists, skipping" would otherwise reach stderr.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        if (prepared) prepareAll();
    }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(std::string_view text) {
        check(ResultPtr(PQexec(conn_, std::string(text).c_str()), PQclear), "exec");
    }

    // The statement must have been prepared on this same connection. values only points into
    // params, which outlives the call; parameters and results both travel as text.
    ResultPtr run(const char* statement, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        for (const auto& p : params)
            values.push_back(p.c_str());
        return check(ResultPtr(PQexecPrepared(conn_, statement, static_cast<int>(values.size()),
                                              values.data(), nullptr, nullptr, 0),
                               PQclear),
                     statement);
    }

    ResultPtr runOnce(std::string_view text, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        for (const auto& p : params)
            values.push_back(p.c_str());
        return check(ResultPtr(PQexecParams(conn_, std::string(text).c_str(), static_cast<int>(values.size()),
                                            nullptr, values.data(), nullptr, nullptr, 0),
                               PQclear),
                     "query");
    }

    bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }

  private:
    void prepareAll() {
        prepare(kSubmitName, sql::kSubmit);
        prepare(kTopName, sql::kTop);
        prepare(kPositionsName, sql::kPositions);
    }
    // No parameter types are given, so the server infers them from the columns and expressions in
    // the statement.
    void prepare(const char* name, std::string_view text) {
        check(ResultPtr(PQprepare(conn_, name, std::string(text).c_str(), 0, nullptr), PQclear), "prepare");
    }
    // Commands without rows end in COMMAND_OK and queries in TUPLES_OK, even with no rows found. A
    // null result, as when libpq runs out of memory, counts as a failure.
    ResultPtr check(ResultPtr r, std::string_view what) {
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(std::string(what) + ": " + PQerrorMessage(conn_));
        return r;
    }

    PGconn* conn_;
};

// Holds one connection for the length of a scope. Idle connections, live leases and left_ together
// add up to the configured size: with 16, three leased and two idle leave 11 that may still be
// opened.
class PgStore::Lease {
  public:
    explicit Lease(PgStore& store) : store_(store) {
        std::unique_lock lock(store_.mutex_);
        store_.freed_.wait(lock, [&] { return !store_.idle_.empty() || store_.left_ > 0; });
        if (!store_.idle_.empty()) {
            conn_ = std::move(store_.idle_.back());
            store_.idle_.pop_back();
            return;
        }
        // The slot is claimed under the lock, but connecting happens after it is released, so a
        // slow connect does not hold up other threads that take or return connections.
        --store_.left_;
        lock.unlock();
        openNew();
    }
    ~Lease() {
        {
            std::lock_guard lock(store_.mutex_);
            // A connection the server dropped is not handed out again; its slot opens anew.
            if (conn_ && !conn_->broken())
                store_.idle_.push_back(std::move(conn_));
            else
                ++store_.left_;
        }
        store_.freed_.notify_one();
    }
    Connection& operator*() { return *conn_; }

  private:
    void openNew() {
        try {
            conn_ = std::make_unique<Connection>(store_.conninfo_);
        } catch (...) {
            // The destructor will not run for a Lease whose constructor throws, so the claimed
            // slot has to be given back here or the pool would shrink for good.
            std::lock_guard relock(store_.mutex_);
            ++store_.left_;
            throw;
        }
    }

    PgStore& store_;
    std::unique_ptr<Connection> conn_;
};

namespace {

// Runs the outstanding migrations in one transaction, so a failing statement leaves neither half a
// schema nor a version row behind.
void migrate(PgStore::Connection& db) {
    db.exec("BEGIN");
    try {
        // A second process waits here until the first one commits or rolls back, which also
        // releases the lock. Reading the version must come after this, or both could run the same
        // migration.
        db.exec("SELECT pg_advisory_xact_lock(727001)");
        db.exec(sql::kCreateVersionTable);
        const ResultPtr r = db.runOnce(sql::kSelectVersion, {});
        const auto version = static_cast<std::size_t>(toInt(PQgetvalue(r.get(), 0, 0)));
        const auto& all = sql::migrations();
        // The version is the number of migrations already applied, 0 for an empty table. At
        // version 1 with two migrations, only all[1] runs and 2 is recorded.
        for (std::size_t v = version; v < all.size(); ++v) {
            for (std::string_view statement : all[v])
                db.exec(statement);
            db.runOnce(sql::kInsertVersion, {std::to_string(v + 1)});
        }
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

}  // namespace

// connections must be at least 1, or the first Lease would wait forever. The connection used here
// is not part of the pool and closes on return, but an unreachable server is noticed at once.
PgStore::PgStore(const std::string& conninfo, int connections, bool migrateSchema)
    : conninfo_(conninfo), left_(connections) {
    // The statements can only be prepared once the table exists, so migrate on a bare connection.
    Connection first(conninfo, false);
    if (migrateSchema) migrate(first);
}

PgStore::~PgStore() = default;

bool PgStore::submit(int campaign, const std::string& name, int playerId, double score, std::int64_t stamp) {
    Lease lease(*this);
    const ResultPtr r = (*lease).run(kSubmitName, {std::to_string(campaign), name, std::to_string(playerId),
                                                   toText(score), std::to_string(stamp)});
    // The upsert affects one row when the result is new or better and none when the stored time is
    // as good, so the count tells whether anything changed.
    return toInt(PQcmdTuples(r.get())) > 0;
}

std::vector<ScoreEntry> PgStore::top(int campaign, int limit) {
    Lease lease(*this);
    const ResultPtr r = (*lease).run(kTopName, {std::to_string(campaign), std::to_string(limit)});
    std::vector<ScoreEntry> out;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        // The column numbers follow the select list of sql::kTop: name, score, player id.
        out.push_back({PQgetvalue(r.get(), row, 0), toDouble(PQgetvalue(r.get(), row, 1)),
                       static_cast<int>(toInt(PQgetvalue(r.get(), row, 2)))});
    }
    return out;
}

// Both campaign bounds are inclusive, and boards without a result for this player yield no row.
std::vector<BoardPosition> PgStore::positions(const std::string& name, int playerId, int firstCampaign,
                                              int lastCampaign) {
    Lease lease(*this);
    const ResultPtr r = (*lease).run(
        kPositionsName,
        {name, std::to_string(playerId), std::to_string(firstCampaign), std::to_string(lastCampaign)});
    std::vector<BoardPosition> out;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        out.push_back({static_cast<int>(toInt(PQgetvalue(r.get(), row, 0))),
                       toInt(PQgetvalue(r.get(), row, 1)), toDouble(PQgetvalue(r.get(), row, 2))});
    }
    return out;
}

}  // namespace kemet::scores
