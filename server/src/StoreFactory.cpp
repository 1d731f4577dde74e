#include "StoreFactory.h"

#include "PgStore.h"
#include "SqliteStore.h"

namespace kemet::scores {

std::unique_ptr<Store> openStore(const std::string& db, int connections) {
    if (db.starts_with("sqlite:")) {
        const std::string path = db.substr(7);
        if (path.empty()) throw StoreError("--db sqlite: needs a file path");
        return std::make_unique<SqliteStore>(path, connections);
    }
    if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
        return std::make_unique<PgStore>(db, connections);
    throw StoreError("--db must be sqlite:PATH or a postgresql:// URI");
}

}  // namespace kemet::scores
