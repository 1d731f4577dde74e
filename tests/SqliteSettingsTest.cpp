// The SQLite settings store on its own: values and deletes survive reopening, every set is committed at
// once in write-ahead mode, a transaction reaches the file whole at its commit or not at all, two
// instances share a file, folders are made, earlier corrupt files are kept, ints too wide for an int
// read clamped, and an unusable location falls back to memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/SqliteSettings.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteSettings;

namespace {

using engine::testsupport::AwkwardKeys;
using engine::testsupport::Bits;
using engine::testsupport::ExactFloats;
using engine::testsupport::ReadFile;
using engine::testsupport::WriteFile;

// File() and dir, used throughout the suite, come from this fixture base; each test makes its own
// store on that path.
class SqliteSettingsTest : public engine::testsupport::SqliteFileFixture {};

TEST_F(SqliteSettingsTest, ValuesSurviveReopening) {
    {
        // The inner scope destroys this store before the second one opens, so everything checked
        // below has to come from the file.
        SqliteSettings s(File());
        ASSERT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(s.error(), "");
        s.SetInt("treesQ_goal", 7);
        s.SetString("language", "Czech");
        s.SetFloat("musicVolume", 0.35f);
        s.SetFloat("soundVolume", 0.8f);
        s.SetInt("gone", 1);
        // Set first and deleted afterwards, so its absence after reopening shows that the delete
        // itself was stored.
        s.DeleteKey("gone");
        for (const std::string& key : AwkwardKeys())
            s.SetString(key, key + "!");
        // Keys are f0, f1 and so on by position; the reading loop builds the same names, so both
        // loops must walk the list in the same order.
        for (std::size_t i = 0; i < ExactFloats().size(); ++i)
            s.SetFloat("f" + std::to_string(i), ExactFloats()[i]);
    }
    SqliteSettings s(File());
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.GetInt("treesQ_goal"), 7);
    EXPECT_EQ(s.GetString("language"), "Czech");
    // Bit patterns are compared because a plain float comparison treats 0.0 and -0.0 as equal and
    // would hide a lost sign.
    EXPECT_EQ(Bits(s.GetFloat("musicVolume")), Bits(0.35f));
    EXPECT_EQ(Bits(s.GetFloat("soundVolume")), Bits(0.8f));
    EXPECT_EQ(s.GetInt("musicVolume", -1), -1);  // the type survives too
    EXPECT_FALSE(s.HasKey("gone"));
    for (const std::string& key : AwkwardKeys())
        EXPECT_EQ(s.GetString(key), key + "!");
    for (std::size_t i = 0; i < ExactFloats().size(); ++i) {
        EXPECT_EQ(Bits(s.GetFloat("f" + std::to_string(i))), Bits(ExactFloats()[i])) << i;
    }
}

TEST_F(SqliteSettingsTest, DeleteAllSurvivesReopening) {
    {
        SqliteSettings s(File());
        s.SetInt("a", 1);
        s.DeleteAll();
    }
    SqliteSettings s(File());
    EXPECT_FALSE(s.HasKey("a"));
}

// Reads one value straight from the file through a second connection, as a crash-and-restart would.
std::string ReadRaw(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Stays as it is when the file can't be opened or the key has no row. A failed prepare
    // replaces it with SQLite's message, so a mismatch prints the cause.
    std::string result = "<missing>";
    // Read-only without the create flag: a missing file makes the open fail instead of leaving a
    // new empty database behind.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            // Parameters count from 1, -1 means up to the terminating NUL, and SQLITE_TRANSIENT
            // makes SQLite take its own copy of the key.
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        // Must come before the close, since sqlite3_close refuses while a statement is still open.
        // The column text dies here too, which is why it was copied into result above.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Runs SQL on the file through a connection of its own (another program editing it).
void ExecRaw(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SqliteSettingsTest, TransactionReachesTheFileOnlyAtItsCommit) {
    {
        SqliteSettings s(File());
        s.SetInt("scarabCount", 100);
        ASSERT_TRUE(s.BeginTransaction("buy a box"));
        s.SetInt("scarabCount", 80);
        s.SetInt("food", 1);
        // A process killed now leaves the file as it was.
        EXPECT_EQ(ReadRaw(File(), "scarabCount"), "100");
        EXPECT_EQ(ReadRaw(File(), "food"), "<missing>");
        ASSERT_TRUE(s.CommitTransaction());
        EXPECT_EQ(ReadRaw(File(), "scarabCount"), "80");
        EXPECT_EQ(ReadRaw(File(), "food"), "1");

        ASSERT_TRUE(s.BeginTransaction("buy another"));
        s.SetInt("scarabCount", 60);
        s.SetInt("food", 2);
        // Closed with the transaction open: nothing of it is kept.
    }
    SqliteSettings s(File());
    EXPECT_EQ(s.GetInt("scarabCount"), 80);
    EXPECT_EQ(s.GetInt("food"), 1);
}

TEST_F(SqliteSettingsTest, FailedWriteRollsTheWholeTransactionBack) {
    // The file refuses one key, as a full disk or an I/O error would refuse a write: a statement-level
    // abort that leaves the transaction open, and a rollback that SQLite does itself.
    for (const char* how : {"ABORT", "ROLLBACK"}) {
        SCOPED_TRACE(how);
        Log::Clear();
        fs::remove(File());
        {
            SqliteSettings s(File());
            s.SetInt("scarabCount", 100);
        }
        ExecRaw(File(), std::string("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'food' "
                                    "BEGIN SELECT RAISE(") +
                            how + ", 'disk says no'); END");
        SqliteSettings s(File());
        ASSERT_TRUE(s.BeginTransaction("buy a food box"));
        s.SetInt("scarabCount", 80);
        s.SetInt("food", 1);
        s.SetInt("wood", 1);  // after the failure: must not be committed on its own
        EXPECT_FALSE(s.CommitTransaction());
        EXPECT_TRUE(
            Log::Contains("transaction \"buy a food box\" rolled back, nothing of it is kept: a write "
                          "failed"));
        // Neither the mirror nor the file keeps any of it.
        EXPECT_EQ(s.GetInt("scarabCount"), 100);
        EXPECT_FALSE(s.HasKey("food"));
        EXPECT_FALSE(s.HasKey("wood"));
        EXPECT_EQ(ReadRaw(File(), "scarabCount"), "100");
        EXPECT_EQ(ReadRaw(File(), "wood"), "<missing>");
        // And the store goes on working.
        s.SetInt("stone", 2);
        EXPECT_EQ(ReadRaw(File(), "stone"), "2");
    }
}

TEST_F(SqliteSettingsTest, HooksCountWritesAndWhatReachedTheFile) {
    SqliteSettings s(File());
    int before = 0, persisted = 0;
    s.beforeWrite = [&] { ++before; };
    s.onPersisted = [&] { ++persisted; };
    s.SetInt("a", 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(persisted, 1);
    {
        engine::SettingsTransaction t(&s, "two keys");
        s.SetInt("a", 2);
        s.DeleteKey("b");
        EXPECT_EQ(persisted, 1);
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(before, 4);  // two writes and the commit
    EXPECT_EQ(persisted, 2);
    {
        engine::SettingsTransaction t(&s, "rolled back");
        s.SetInt("a", 3);
    }
    EXPECT_EQ(before, 5);
    EXPECT_EQ(persisted, 2);
}

TEST_F(SqliteSettingsTest, IntsTooWideForAnIntReadClampedWithOneWarning) {
    { SqliteSettings s(File()); }
    ExecRaw(File(),
            "INSERT INTO settings VALUES ('scarabCount', 'int', 2147483648), ('ticket', 'int', -9999999999), "
            "('food', 'int', 7)");
    SqliteSettings s(File());
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(s.GetInt("scarabCount"), INT_MAX);
        EXPECT_EQ(s.GetInt("ticket"), INT_MIN);
        EXPECT_EQ(s.GetInt("food"), 7);
    }
    EXPECT_EQ(Log::Count("key \"scarabCount\" holds 2147483648, which is no int; read as 2147483647"), 1u);
    EXPECT_EQ(Log::Count("key \"ticket\" holds -9999999999, which is no int; read as -2147483648"), 1u);
    EXPECT_FALSE(Log::Contains("\"food\" holds"));
}

TEST_F(SqliteSettingsTest, EverySetIsCommittedWithoutASaveCall) {
    // The store stays open through every ReadRaw below, so closing it can't be what writes the
    // values.
    SqliteSettings s(File());
    s.SetInt("score", 12);
    // The stored integer is read as text, hence "12" and not 12.
    EXPECT_EQ(ReadRaw(File(), "score"), "12");
    s.SetString("name", "Nefertari");
    EXPECT_EQ(ReadRaw(File(), "name"), "Nefertari");
    s.DeleteKey("score");
    EXPECT_EQ(ReadRaw(File(), "score"), "<missing>");
}

TEST_F(SqliteSettingsTest, UsesWriteAheadLog) {
    SqliteSettings s(File());
    s.SetInt("x", 1);
    sqlite3* db = nullptr;
    // Write-ahead mode is recorded in the database file, so a separate connection that never asked
    // for it still reports it.
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SqliteSettingsTest, TwoInstancesOnOneFileSeeEachOthersChanges) {
    SqliteSettings a(File());
    // Both stores are open before the first write, so b can't pass by having read the value while
    // opening.
    SqliteSettings b(File());
    a.SetInt("shared", 1);
    EXPECT_EQ(b.GetInt("shared"), 1);
    b.SetInt("shared", 2);
    EXPECT_EQ(a.GetInt("shared"), 2);
    b.DeleteKey("shared");
    EXPECT_FALSE(a.HasKey("shared"));
    a.SetString("other", "x");
    b.DeleteAll();
    EXPECT_FALSE(a.HasKey("other"));
}

TEST_F(SqliteSettingsTest, CreatesMissingDataFolders) {
    const fs::path file = dir.path() / "share" / "kemet" / "settings.db";
    {
        SqliteSettings s(file);
        EXPECT_TRUE(s.ok()) << s.error();
        s.SetInt("k", 3);
    }
    EXPECT_EQ(SqliteSettings(file).GetInt("k"), 3);
}

TEST_F(SqliteSettingsTest, EarlierCorruptFileIsNeverOverwritten) {
    WriteFile(File(), "first bad file");
    { SqliteSettings s(File()); }
    // Puts a second, different bad file at the same path, so the two kept copies can be told apart
    // by their text.
    WriteFile(File(), "second bad file");
    {
        SqliteSettings s(File());
        // Finding a bad file is not a failure of the store: it is put aside and a usable database
        // takes its place.
        EXPECT_TRUE(s.ok());
    }
    // The first copy takes the plain suffix; the next finds that name in use and gets ".1", so the
    // first one's text is still intact.
    EXPECT_EQ(ReadFile(File().string() + ".corrupt"), "first bad file");
    EXPECT_EQ(ReadFile(File().string() + ".corrupt.1"), "second bad file");
}

TEST_F(SqliteSettingsTest, UnusableLocationFallsBackToMemory) {
    // A regular file where the data folder should be: no database can ever be made below it.
    WriteFile(dir.path() / "blocker", "x");
    const fs::path file = dir.path() / "blocker" / "settings.db";
    SqliteSettings s(file);
    EXPECT_FALSE(s.ok());
    // The error must carry the full path, so that a player's report shows which location failed.
    EXPECT_NE(s.error().find(file.string()), std::string::npos) << s.error();
    EXPECT_TRUE(Log::Contains("Settings kept in memory only"));
    EXPECT_TRUE(Log::Contains(file.string()));

    // From here on the store must behave as usual although ok() is false: callers can set, read
    // and delete without checking it.
    s.SetInt("still", 5);
    s.SetFloat("works", 0.35f);
    EXPECT_EQ(s.GetInt("still"), 5);
    EXPECT_EQ(Bits(s.GetFloat("works")), Bits(0.35f));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("still"));
    // The file that stood in the way must not be removed or replaced to make room for the folder.
    EXPECT_EQ(ReadFile(dir.path() / "blocker"), "x");
}

}  // namespace
