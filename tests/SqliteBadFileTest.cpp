// A settings file that is not a usable database (garbage, damaged pages, a foreign table) is set aside
// untouched and replaced, with the fault logged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/SqliteSettings.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteSettings;

namespace {

using engine::testsupport::ReadFile;
using engine::testsupport::WriteFile;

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
    ASSERT_GT(bytes.size(), 3u * 4096u);
    for (std::size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = '\x55';  // wipe the second and third pages
    WriteFile(file, bytes);
}

void MakeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 'b');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class SqliteBadFileTest : public engine::testsupport::SqliteFileFixture,
                          public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFileTest, IsSetAsideAndReplaced) {
    GetParam().make(File());
    const std::string original = ReadFile(File());
    ASSERT_FALSE(original.empty());
    Log::Clear();
    {
        SqliteSettings s(File());
        EXPECT_TRUE(s.ok()) << s.error();
        EXPECT_NE(s.error().find(File().string()), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(GetParam().fault), std::string::npos) << s.error();
        EXPECT_TRUE(Log::Contains("Error: Settings database " + File().string() + " cannot be used: "));
        EXPECT_TRUE(Log::Contains(GetParam().fault));
        EXPECT_TRUE(Log::Contains(File().string() + ".corrupt"));
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("fresh", 1);
    }
    EXPECT_TRUE(ReadFile(File().string() + ".corrupt") == original) << "the set-aside file differs";
    SqliteSettings reopened(File());
    EXPECT_TRUE(reopened.ok());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

// No instantiation prefix, so the cases are named after this file's suite alone.
INSTANTIATE_TEST_SUITE_P(, SqliteBadFileTest,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage, "file is not a database"},
                                           BadFile{"DamagedPages", MakeDamagedPages, "integrity check"},
                                           BadFile{"ForeignTable", MakeForeignDatabase,
                                                   "no column named key"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
