/*
 * Runs one set of typed tests against both the in-memory and the SQLite settings store, through
 * the ISettings interface and a temporary folder for each test. The SQLite tests after them cover
 * what needs a file: values that outlive the object, commits visible to a second connection, and
 * two instances working on one database. The last group hands the store files it cannot use and
 * follows them to their set-aside names, or to a fallback in memory when no file can be made.
 * Stores are closed by leaving an inner scope before their file is read raw or opened again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/SqliteSettings.h"

namespace fs = std::filesystem;
using engine::ISettings;
using engine::Log;
using engine::MemorySettings;
using engine::SqliteSettings;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place with a unique ending and creates the
        // folder, so it needs this writable string and the final path is known only after the
        // call.
        std::string pattern = (fs::temp_directory_path() / "kemet-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Reads in binary so that database files can be compared byte for byte. A file that cannot be
// opened gives an empty string, which callers must rule out where it matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are in the file before a store opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct MemoryStore {
    static std::unique_ptr<ISettings> Open(const fs::path&) { return std::make_unique<MemorySettings>(); }
};

struct SqliteStore {
    static std::unique_ptr<ISettings> Open(const fs::path& dir) {
        return std::make_unique<SqliteSettings>(dir / "settings.db");
    }
};

// One fixture for both stores: the type parameter supplies Open, and the tests see nothing but
// ISettings. A new store joins by offering the same static Open and being added to the type list.
template <typename Store>
class SettingsContract : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        settings = Store::Open(dir.path());
    }

    // Must stay ahead of settings: members are destroyed in reverse order, so the database is
    // closed before its folder is deleted.
    TempDir dir;
    std::unique_ptr<ISettings> settings;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(SettingsContract, Stores);

enum class Kind { Int, Float, String };

// The values are chosen so that each kind is recognisable when read back, and none equals the
// defaults used in the mismatch test.
void Store(ISettings& s, Kind kind, const std::string& key) {
    switch (kind) {
        case Kind::Int:
            s.SetInt(key, 42);
            break;
        case Kind::Float:
            s.SetFloat(key, 4.5f);
            break;
        case Kind::String:
            s.SetString(key, "text");
            break;
    }
}

TYPED_TEST(SettingsContract, MissingKeyGivesDefault) {
    ISettings& s = *this->settings;
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetInt("absent", 9999), 9999);
    EXPECT_EQ(s.GetFloat("absent"), 0.0f);
    EXPECT_EQ(s.GetFloat("absent", -1.25f), -1.25f);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
}

// A type mismatch counts as a missing value for the getter, while HasKey still says true. Callers
// therefore cannot take HasKey as proof that a typed read will find something.
TYPED_TEST(SettingsContract, ReadingWithAnotherTypeGivesDefault) {
    ISettings& s = *this->settings;
    for (Kind kind : {Kind::Int, Kind::Float, Kind::String}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Store(s, kind, "k");
        EXPECT_TRUE(s.HasKey("k"));
        EXPECT_EQ(s.GetInt("k", -7), kind == Kind::Int ? 42 : -7);
        EXPECT_EQ(s.GetFloat("k", -7.0f), kind == Kind::Float ? 4.5f : -7.0f);
        EXPECT_EQ(s.GetString("k", "def"), kind == Kind::String ? "text" : "def");
    }
}

TYPED_TEST(SettingsContract, OverwriteKeepsLastValueAndType) {
    ISettings& s = *this->settings;
    s.SetInt("level", 1);
    s.SetInt("level", 2);
    EXPECT_EQ(s.GetInt("level"), 2);

    s.SetString("level", "two");
    // The default -1 is neither the old number 2 nor the 0 that a text-to-number conversion of
    // "two" would give, so both mistakes would show.
    EXPECT_EQ(s.GetInt("level", -1), -1);
    EXPECT_EQ(s.GetString("level"), "two");

    s.SetFloat("level", 2.5f);
    EXPECT_EQ(s.GetString("level", "none"), "none");
    EXPECT_EQ(s.GetFloat("level"), 2.5f);
}

TYPED_TEST(SettingsContract, DeleteKeyRemovesOnlyThatKey) {
    ISettings& s = *this->settings;
    s.SetInt("a", 1);
    s.SetString("b", "bee");
    s.DeleteKey("a");
    // An unknown key is deleted on purpose: it must have no effect on "b".
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 5), 5);
    EXPECT_TRUE(s.HasKey("b"));
    EXPECT_EQ(s.GetString("b"), "bee");

    s.SetInt("a", 3);  // a deleted key can come back
    EXPECT_EQ(s.GetInt("a"), 3);
}

TYPED_TEST(SettingsContract, DeleteAllRemovesEveryKey) {
    ISettings& s = *this->settings;
    s.SetInt("a", 1);
    s.SetFloat("b", 2.0f);
    s.SetString("c", "3");
    s.DeleteAll();
    for (const char* key : {"a", "b", "c"})
        EXPECT_FALSE(s.HasKey(key)) << key;
    s.SetInt("d", 4);
    EXPECT_EQ(s.GetInt("d"), 4);
}

// Keys come from content and player input: none of them may be taken as SQL or collide with another.
const std::vector<std::string>& AwkwardKeys() {
    // The last two keys need explicit lengths, 10 and 9, to keep what follows the NUL. A store
    // that cut keys at the NUL would see "nul" for both, and the second write would replace the
    // first.
    static const std::vector<std::string> keys = {
        "plain",
        "it's",
        "say \"hi\"",
        "x'; DROP TABLE settings; --",
        "a;b;c",
        "?1",
        "%_*",
        "ключ",
        "鍵🔑",
        "quest.daily",
        "",
        " padded ",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    return keys;
}

TYPED_TEST(SettingsContract, AwkwardKeysAndValuesStayDistinct) {
    ISettings& s = *this->settings;
    const auto& keys = AwkwardKeys();
    // Writing and reading are separate loops, since a collision shows only after the later of two
    // keys has been written.
    for (std::size_t i = 0; i < keys.size(); ++i)
        s.SetString(keys[i], "value of " + keys[i]);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(s.HasKey(keys[i]));
        EXPECT_EQ(s.GetString(keys[i]), "value of " + keys[i]);
    }
    s.DeleteKey("x'; DROP TABLE settings; --");
    EXPECT_TRUE(s.HasKey("plain"));
    EXPECT_FALSE(s.HasKey("x'; DROP TABLE settings; --"));
}

TYPED_TEST(SettingsContract, StringValuesKeepEveryByte) {
    ISettings& s = *this->settings;
    const std::vector<std::string> values = {"",
                                             "'",
                                             "\"quoted\"",
                                             "line\nbreak\r\n",
                                             "Dřevo, Дерево 🌴",
                                             std::string("a\0b", 3),
                                             "<sprite name=\"wood\">"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // All values go under one key, so each pass also checks that a shorter text leaves nothing
        // of the longer one before it.
        s.SetString("v", values[i]);
        EXPECT_EQ(s.GetString("v", "default"), values[i]);
    }
}

// Gives the raw 32 bits, which tell -0.0f from 0.0f where a float comparison would not.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Values that suffer from a detour through short decimal text or a narrower range: fractions with
// no exact binary form, the smallest subnormal, both finite limits and the infinities. NaN is left
// out because its bits are not compared.
const std::vector<float>& ExactFloats() {
    static const std::vector<float> values = {0.35f,
                                              0.8f,
                                              0.1f,
                                              -0.0f,
                                              1.0f / 3.0f,
                                              std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<float>::min(),
                                              std::numeric_limits<float>::max(),
                                              std::numeric_limits<float>::lowest(),
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity()};
    return values;
}

TYPED_TEST(SettingsContract, FloatsRoundTripBitExactly) {
    ISettings& s = *this->settings;
    for (float value : ExactFloats()) {
        s.SetFloat("f", value);
        EXPECT_EQ(Bits(s.GetFloat("f")), Bits(value)) << value;
    }
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // NaN must come back as NaN, but its payload bits are left open.
    EXPECT_TRUE(std::isnan(s.GetFloat("f")));
}

TYPED_TEST(SettingsContract, IntExtremes) {
    ISettings& s = *this->settings;
    for (int value : {0, -1, INT_MIN, INT_MAX, 9999}) {
        s.SetInt("i", value);
        EXPECT_EQ(s.GetInt("i", 12345), value);
    }
}

// ---- SQLite only ------------------------------------------------------------------------------------

class SqliteSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }

    fs::path File() const { return dir.path() / "settings.db"; }

    TempDir dir;
};

// The inner scope destroys the first store, so whatever the second one reads must have come from
// the file and not from memory.
TEST_F(SqliteSettingsTest, ValuesSurviveReopening) {
    {
        SqliteSettings s(File());
        ASSERT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(s.error(), "");
        s.SetInt("treesQ_goal", 7);
        s.SetString("language", "Czech");
        s.SetFloat("musicVolume", 0.35f);
        s.SetFloat("soundVolume", 0.8f);
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
        // The added "!" gives even the empty key a value that is not empty, so it cannot be
        // confused with the default of GetString.
        for (const std::string& key : AwkwardKeys())
            s.SetString(key, key + "!");
        for (std::size_t i = 0; i < ExactFloats().size(); ++i)
            s.SetFloat("f" + std::to_string(i), ExactFloats()[i]);
    }
    SqliteSettings s(File());
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.GetInt("treesQ_goal"), 7);
    EXPECT_EQ(s.GetString("language"), "Czech");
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
    // Failures come back as text rather than as a test error: "<missing>" when the file cannot be
    // opened or has no such row, and SQLite's own message when the query cannot be prepared.
    // Either then appears in the caller's failed comparison.
    sqlite3* db = nullptr;
    std::string result = "<missing>";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            // The length -1 makes SQLite stop at the first NUL, so this helper is no use for keys
            // with a NUL inside. SQLITE_TRANSIENT has SQLite take its own copy of the text.
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        // The statement has to go before the connection, because sqlite3_close refuses to close
        // while one is still open. Finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The store stays open during the raw reads, so a value held back until the destructor would be
// missed. The number 12 arrives as "12" because sqlite3_column_text converts it.
TEST_F(SqliteSettingsTest, EverySetIsCommittedWithoutASaveCall) {
    SqliteSettings s(File());
    s.SetInt("score", 12);
    EXPECT_EQ(ReadRaw(File(), "score"), "12");
    s.SetString("name", "Nefertari");
    EXPECT_EQ(ReadRaw(File(), "name"), "Nefertari");
    s.DeleteKey("score");
    EXPECT_EQ(ReadRaw(File(), "score"), "<missing>");
}

// Write-ahead mode is recorded in the database file itself, so a second plain connection can ask
// for it and get "wal" without having set it.
TEST_F(SqliteSettingsTest, UsesWriteAheadLog) {
    SqliteSettings s(File());
    s.SetInt("x", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Reads have to reach the database each time. An instance that answered from values remembered at
// opening would miss the other's writes, its deletes, or both.
TEST_F(SqliteSettingsTest, TwoInstancesOnOneFileSeeEachOthersChanges) {
    SqliteSettings a(File());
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
    // Two folder levels are missing, so creating just the direct parent would not be enough.
    const fs::path file = dir.path() / "share" / "kemet" / "settings.db";
    {
        SqliteSettings s(file);
        EXPECT_TRUE(s.ok()) << s.error();
        s.SetInt("k", 3);
    }
    EXPECT_EQ(SqliteSettings(file).GetInt("k"), 3);
}

// Each of these is not a usable settings database: it must be set aside untouched and replaced.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
    const char* fault;  // part of the logged fault
};

void MakeGarbage(const fs::path& file) {
    WriteFile(file, "this is not a database, just some saved text\n");
}

void MakeDamagedPages(const fs::path& file) {
    {
        SqliteSettings s(file);
        for (int i = 0; i < 400; ++i)
            s.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadFile(file);
    // The values alone come to 400 times 100 bytes, about 40,000, well above the 12,288 needed for
    // three pages. The check keeps the loop below within the string.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // The first 4096 bytes keep the file header, so the file still passes as a SQLite database and
    // the damage has to be found by the integrity check.
    for (std::size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = '\x55';  // wipe the second and third pages
    WriteFile(file, bytes);
}

// A sound SQLite database whose settings table has other columns, so neither the header nor the
// integrity check would turn it away.
void MakeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 'b');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class SqliteBadFileTest : public SqliteSettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFileTest, IsSetAsideAndReplaced) {
    GetParam().make(File());
    // Taken before the store touches the file, to compare with the set-aside copy later. The check
    // for emptiness matters because a failed read also gives an empty string, and two of those
    // would match.
    const std::string original = ReadFile(File());
    ASSERT_FALSE(original.empty());
    // Making the damaged file opens a store of its own, so its log lines are dropped before the
    // lines under test are written.
    Log::Clear();
    {
        SqliteSettings s(File());
        // ok and error answer different questions: the replacement database works, yet error still
        // tells what was wrong with the old file. Code that takes a nonempty error for an unusable
        // store would be mistaken.
        EXPECT_TRUE(s.ok()) << s.error();
        EXPECT_NE(s.error().find(File().string()), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(GetParam().fault), std::string::npos) << s.error();
        EXPECT_TRUE(Log::Contains("Error: Settings database " + File().string() + " cannot be used: "));
        EXPECT_TRUE(Log::Contains(GetParam().fault));
        EXPECT_TRUE(Log::Contains(File().string() + ".corrupt"));
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("fresh", 1);
    }
    // Compared inside EXPECT_TRUE so that a failure prints this message instead of two whole
    // binary files.
    EXPECT_TRUE(ReadFile(File().string() + ".corrupt") == original) << "the set-aside file differs";
    // A second opening shows that "fresh" went into a real replacement file, as the memory
    // fallback would have lost it.
    SqliteSettings reopened(File());
    EXPECT_TRUE(reopened.ok());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteBadFileTest,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage, "file is not a database"},
                                           BadFile{"DamagedPages", MakeDamagedPages, "integrity check"},
                                           BadFile{"ForeignTable", MakeForeignDatabase,
                                                   "no column named key"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first free name is used: the first file takes ".corrupt" and the second, finding that taken,
// goes to ".corrupt.1".
TEST_F(SqliteSettingsTest, EarlierCorruptFileIsNeverOverwritten) {
    WriteFile(File(), "first bad file");
    { SqliteSettings s(File()); }
    WriteFile(File(), "second bad file");
    {
        SqliteSettings s(File());
        EXPECT_TRUE(s.ok());
    }
    EXPECT_EQ(ReadFile(File().string() + ".corrupt"), "first bad file");
    EXPECT_EQ(ReadFile(File().string() + ".corrupt.1"), "second bad file");
}

TEST_F(SqliteSettingsTest, UnusableLocationFallsBackToMemory) {
    // A regular file where the data folder should be: no database can ever be made below it.
    WriteFile(dir.path() / "blocker", "x");
    const fs::path file = dir.path() / "blocker" / "settings.db";
    SqliteSettings s(file);
    // Here ok is false, unlike after a bad file was replaced, because nothing will outlive this
    // object. Setting, reading and deleting still work, so callers need no separate path.
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find(file.string()), std::string::npos) << s.error();
    EXPECT_TRUE(Log::Contains("Settings kept in memory only"));
    EXPECT_TRUE(Log::Contains(file.string()));

    s.SetInt("still", 5);
    s.SetFloat("works", 0.35f);
    EXPECT_EQ(s.GetInt("still"), 5);
    EXPECT_EQ(Bits(s.GetFloat("works")), Bits(0.35f));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("still"));
    // The file in the way belongs to someone else as far as the store knows, so it must be neither
    // replaced nor moved aside.
    EXPECT_EQ(ReadFile(dir.path() / "blocker"), "x");
}

}  // namespace
