/*
 * Picks a store by the prefix of the database address, so callers see only the Store interface.
 * openStore passes a single address to openOne; given a separate read address, it insists on
 * PostgreSQL for both and joins two stores in a SplitStore.
 */
#include "StoreFactory.h"

#include "PgStore.h"
#include "SplitStore.h"
#include "SqliteStore.h"

namespace kemet::scores {

namespace {

bool isPostgres(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<Store> openOne(const std::string& db, int connections) {
    // The prefix is seven characters long, so sqlite:scores.db opens scores.db. For SQLite,
    // connections sets the size of the reader pool.
    if (db.starts_with("sqlite:")) {
        const std::string path = db.substr(7);
        if (path.empty()) throw StoreError("--db sqlite: needs a file path");
        return std::make_unique<SqliteStore>(path, connections);
    }
    if (isPostgres(db)) return std::make_unique<PgStore>(db, connections);
    throw StoreError("--db must be sqlite:PATH or a postgresql:// URI");
}

}  // namespace

std::unique_ptr<Store> openStore(const std::string& db, const std::string& readDb, int connections) {
    if (readDb.empty()) return openOne(db, connections);
    if (!isPostgres(db) || !isPostgres(readDb))
        throw StoreError("--db-read needs PostgreSQL for both --db and --db-read");
    // The primary migrates the schema; the replica receives it through replication.
    auto primary = openOne(db, connections);
    return std::make_unique<SplitStore>(std::move(primary),
                                        std::make_unique<PgStore>(readDb, connections, false));
}

}  // namespace kemet::scores
