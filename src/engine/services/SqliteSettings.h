#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/MemorySettings.h"
#include "engine/services/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Settings kept in one SQLite file in the data folder, one row per key. The whole table is small, so
// it is mirrored in memory and reads never touch the disk; a cheap "PRAGMA data_version" check before
// each read reloads the mirror when another connection has changed the file. Each Set is its own
// committed transaction in WAL mode, so it outlives a crash of the game the moment it returns; writes
// grouped in a transaction (ISettings::BeginTransaction) reach the file together at its commit, and a
// rollback restores the mirror as it was at the begin.
//
// An int read from the file that does not fit an int (written by something else) reads as the nearest
// int, with one warning each time the file is loaded.
//
// A file that cannot be opened or is not a settings database is renamed to "<name>.corrupt" (never
// deleted) and a fresh one is started. If even that fails the values live in memory for this run:
// the game keeps working, ok() turns false and error() tells why. Single-threaded, like the game loop.
class SqliteSettings : public ISettings {
  public:
    explicit SqliteSettings(std::filesystem::path dbFile);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string_view value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // True while values are written to the file; false once fallen back to memory.
    bool ok() const { return db_ != nullptr; }
    // The last fault met (opening, recovering or writing), even one that was recovered from; empty if none.
    std::string error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    // Told right before each write goes to the file (a Set or a Delete, inside a transaction or not, and
    // a transaction's commit), and after each change has reached it (a write outside a transaction, a
    // commit). Both may be empty.
    std::function<void()> beforeWrite;
    std::function<void()> onPersisted;

  protected:
    bool DoBegin(std::string* error) override;
    bool DoCommit(std::string* error) override;
    void DoRollback() override;

  private:
    struct Fault {
        int code = 0;
        std::string message;
    };

    bool Open(Fault* fault);
    void Close();
    bool LoadAll(Fault* fault) const;
    void Refresh() const;
    // what names the change for the log, e.g. "store \"key\"".
    void Write(sqlite3_stmt* stmt, std::string_view what);
    void Bind(sqlite3_stmt* stmt, const std::string& key, std::string_view type);
    bool SetAside(std::filesystem::path* aside, std::string* why) const;
    Fault LastFault(std::string_view during) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    mutable MemorySettings cache_;
    MemorySettings beforeTransaction_;  // the mirror when the open transaction began
    mutable std::int64_t seenVersion_ = -1;
    mutable std::string error_;
};

}  // namespace engine
