#include "engine/services/SqliteSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// No declared type on "value": ints stay INTEGER, floats REAL (a double holds any float exactly), strings
// TEXT.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// Faults of the surroundings (locked, disk full, read-only, I/O) say nothing about the file itself;
// moving a good database aside for them would throw the player's settings away.
bool FileIsAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// sqlite3_column_int would keep the low 32 bits: 2147483648 scarabs would read as -2147483648.
int ClampedInt(const fs::path& path, const std::string& key, std::int64_t stored) {
    constexpr std::int64_t low = std::numeric_limits<int>::min();
    constexpr std::int64_t high = std::numeric_limits<int>::max();
    if (stored >= low && stored <= high) return static_cast<int>(stored);
    const int value = static_cast<int>(stored < low ? low : high);
    Log::Warning("Settings database " + path.string() + ": key \"" + key + "\" holds " +
                 std::to_string(stored) + ", which is no int; read as " + std::to_string(value));
    return value;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

SqliteSettings::SqliteSettings(fs::path dbFile) : path_(std::move(dbFile)) {
    Fault fault;
    if (Open(&fault)) return;
    Close();
    const std::string where = path_.string();
    error_ = where + ": " + fault.message;
    Log::Error("Settings database " + where + " cannot be used: " + fault.message);

    if (Exists(path_) && FileIsAtFault(fault.code)) {
        fs::path aside;
        std::string why;
        if (SetAside(&aside, &why)) {
            Log::Warning("Settings database " + where + " moved aside to " + aside.string() +
                         "; starting a fresh one");
            if (Open(&fault)) return;
            Close();
            error_ = where + ": fresh database failed: " + fault.message;
            Log::Error("Settings database " + where + " cannot be created: " + fault.message);
        } else {
            error_ = where + ": cannot move aside: " + why;
            Log::Error("Settings database " + where + " cannot be moved aside: " + why);
        }
    }
    Log::Error("Settings kept in memory only, changes will not outlive this run (" + where + ")");
}

SqliteSettings::~SqliteSettings() {
    Close();
}

SqliteSettings::Fault SqliteSettings::LastFault(std::string_view during) const {
    return {sqlite3_extended_errcode(db_), std::string(during) + ": " + sqlite3_errmsg(db_)};
}

bool SqliteSettings::Open(Fault* fault) {
    if (path_.has_parent_path()) {
        // A failure here shows up as the open failing, with SQLite's own message.
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
    }
    const int rc =
        sqlite3_open_v2(path_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *fault = db_ ? LastFault("open") : Fault{rc, std::string("open: ") + sqlite3_errstr(rc)};
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another connection may hold the write lock for a moment (a second instance, a database browser).
    sqlite3_busy_timeout(db_, 2000);

    sqlite3_stmt* stmt = nullptr;
    // Checked before anything is written, so a file set aside is exactly what was found. A damaged page deep
    // in the file would otherwise only surface on some later write.
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
        *fault = LastFault("integrity check");
        return false;
    }
    int step = sqlite3_step(stmt);
    std::string verdict(step == SQLITE_ROW ? ColumnText(stmt, 0) : std::string_view{});
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the report spans lines; the log takes one
    sqlite3_finalize(stmt);
    if (step != SQLITE_ROW) {
        *fault = LastFault("integrity check");
        return false;
    }
    if (verdict != "ok") {
        *fault = {SQLITE_CORRUPT, "integrity check: " + verdict};
        return false;
    }

    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *fault = LastFault("create table");
        return false;
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)"},
        {&deleteKey_, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM settings"},
        {&selectAll_, "SELECT key, type, value FROM settings"},
        {&dataVersion_, "PRAGMA data_version"},
    };
    // A table of another shape (someone else's file) fails here.
    for (const auto& [target, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
            *fault = LastFault("prepare");
            return false;
        }
    }
    // WAL with synchronous=NORMAL: a commit is one append to the log, with no fsync on the frame's path (a
    // phone's fsync can take tens of milliseconds). A committed Set survives the game being killed or
    // crashing; a power cut can lose only the last few, and never leaves the file damaged.
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) != SQLITE_OK) {
        *fault = LastFault("journal mode");
        return false;
    }
    step = sqlite3_step(stmt);
    const std::string mode(step == SQLITE_ROW ? ColumnText(stmt, 0) : std::string_view{});
    sqlite3_finalize(stmt);
    if (step != SQLITE_ROW) {
        *fault = LastFault("journal mode");
        return false;
    }
    if (mode != "wal") {
        Log::Warning("Settings database " + path_.string() + " cannot use WAL, journal mode is " + mode);
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *fault = LastFault("synchronous");
        return false;
    }
    return LoadAll(fault);
}

void SqliteSettings::Close() {
    for (sqlite3_stmt** stmt : {&upsert_, &deleteKey_, &deleteAll_, &selectAll_, &dataVersion_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    seenVersion_ = -1;
}

bool SqliteSettings::LoadAll(Fault* fault) const {
    // The version is read first: a change slipping in between makes the next read reload again, never miss.
    int rc = sqlite3_step(dataVersion_);
    const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(dataVersion_, 0) : -1;
    sqlite3_reset(dataVersion_);
    if (rc != SQLITE_ROW) {
        *fault = LastFault("read version");
        return false;
    }

    MemorySettings fresh;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const std::string key(ColumnText(selectAll_, 0));
        const std::string_view type = ColumnText(selectAll_, 1);
        if (type == kInt) {
            fresh.SetInt(key, ClampedInt(path_, key, sqlite3_column_int64(selectAll_, 2)));
        } else if (type == kFloat) {
            // SQLite keeps NaN as NULL.
            fresh.SetFloat(key, sqlite3_column_type(selectAll_, 2) == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(selectAll_, 2)));
        } else if (type == kString) {
            fresh.SetString(key, ColumnText(selectAll_, 2));
        } else {
            Log::Warning("Settings database " + path_.string() + ": key \"" + key + "\" has unknown type \"" +
                         std::string(type) + "\", ignored");
        }
    }
    if (rc != SQLITE_DONE) *fault = LastFault("read");
    sqlite3_reset(selectAll_);
    if (rc != SQLITE_DONE) return false;
    cache_ = std::move(fresh);
    seenVersion_ = version;
    return true;
}

void SqliteSettings::Refresh() const {
    if (!db_) return;
    const int rc = sqlite3_step(dataVersion_);
    const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(dataVersion_, 0) : seenVersion_;
    sqlite3_reset(dataVersion_);
    if (version == seenVersion_) return;
    Fault fault;
    if (!LoadAll(&fault)) {
        error_ = path_.string() + ": " + fault.message;
        Log::Error("Settings database " + path_.string() + " cannot be reloaded: " + fault.message);
    }
}

void SqliteSettings::Bind(sqlite3_stmt* stmt, const std::string& key, std::string_view type) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(stmt, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteSettings::Write(sqlite3_stmt* stmt, std::string_view what) {
    if (beforeWrite) beforeWrite();
    if (InTransaction() && sqlite3_get_autocommit(db_)) {
        // SQLite ended the transaction itself after an earlier error (a full disk, an I/O error): this
        // write would be committed on its own, half of what belongs together.
        WriteFailed("the transaction was ended by an earlier error");
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return;
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        const Fault fault = LastFault(what);
        error_ = path_.string() + ": " + fault.message;
        // Outside a transaction the value stays in the mirror, so this run still sees it; only its
        // persistence is lost. Inside one, the whole transaction rolls back at its commit.
        Log::Error("Settings database " + path_.string() + ": cannot " + fault.message);
        WriteFailed(fault.message);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE && !InTransaction() && onPersisted) onPersisted();
}

bool SqliteSettings::DoBegin(std::string* error) {
    // Changes of another connection first, so a rollback goes back to what the file held.
    Refresh();
    // IMMEDIATE takes the write lock now: a commit can then not fail for another writer.
    if (db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = LastFault("begin").message;
        error_ = path_.string() + ": " + *error;
        return false;
    }
    beforeTransaction_ = cache_;
    return true;
}

bool SqliteSettings::DoCommit(std::string* error) {
    if (beforeWrite) beforeWrite();
    if (!db_) return true;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = LastFault("commit").message;
        error_ = path_.string() + ": " + *error;
        return false;
    }
    beforeTransaction_ = MemorySettings();
    if (onPersisted) onPersisted();
    return true;
}

void SqliteSettings::DoRollback() {
    // A failed COMMIT may already have ended the transaction itself.
    if (db_ && !sqlite3_get_autocommit(db_) &&
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const Fault fault = LastFault("roll back");
        error_ = path_.string() + ": " + fault.message;
        Log::Error("Settings database " + path_.string() + ": cannot " + fault.message);
    }
    cache_ = std::move(beforeTransaction_);
    beforeTransaction_ = MemorySettings();
}

int SqliteSettings::GetInt(const std::string& key, int def) const {
    Refresh();
    return cache_.GetInt(key, def);
}

float SqliteSettings::GetFloat(const std::string& key, float def) const {
    Refresh();
    return cache_.GetFloat(key, def);
}

std::string SqliteSettings::GetString(const std::string& key, const std::string& def) const {
    Refresh();
    return cache_.GetString(key, def);
}

bool SqliteSettings::HasKey(const std::string& key) const {
    Refresh();
    return cache_.HasKey(key);
}

void SqliteSettings::SetInt(const std::string& key, int value) {
    cache_.SetInt(key, value);
    if (!db_) return;
    Bind(upsert_, key, kInt);
    sqlite3_bind_int(upsert_, 3, value);
    Write(upsert_, "store " + Quoted(key));
}

void SqliteSettings::SetFloat(const std::string& key, float value) {
    cache_.SetFloat(key, value);
    if (!db_) return;
    Bind(upsert_, key, kFloat);
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    Write(upsert_, "store " + Quoted(key));
}

void SqliteSettings::SetString(const std::string& key, std::string_view value) {
    cache_.SetString(key, value);
    if (!db_) return;
    Bind(upsert_, key, kString);
    // An empty view may carry no pointer, which SQLite would store as NULL.
    sqlite3_bind_text64(upsert_, 3, value.empty() ? "" : value.data(), value.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    Write(upsert_, "store " + Quoted(key));
}

void SqliteSettings::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    if (!db_) return;
    sqlite3_bind_text64(deleteKey_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Write(deleteKey_, "delete " + Quoted(key));
}

void SqliteSettings::DeleteAll() {
    cache_.DeleteAll();
    if (!db_) return;
    Write(deleteAll_, "delete all keys");
}

bool SqliteSettings::SetAside(fs::path* aside, std::string* why) const {
    // Never overwrite an earlier casualty: "<name>.corrupt", then "<name>.corrupt.1", ...
    fs::path target = WithSuffix(path_, ".corrupt");
    for (int n = 1; Exists(target); ++n) {
        if (n > 1000) {
            *why = "too many earlier .corrupt files beside it";
            return false;
        }
        target = WithSuffix(path_, ".corrupt." + std::to_string(n));
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    // The log and journal belong to the damaged file; left behind they could be replayed into the fresh one.
    for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(path_, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            Log::Warning("Settings database " + from.string() + " cannot be moved aside: " + ec.message());
        }
    }
    *aside = target;
    return true;
}

}  // namespace engine
