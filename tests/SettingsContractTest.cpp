// What every settings store keeps, in memory and in SQLite: defaults for missing keys, types, overwrites,
// deletes, awkward keys, every byte of a string, bit-exact floats and int extremes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/SqliteSettings.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::ISettings;
using engine::Log;
using engine::MemorySettings;
using engine::SqliteSettings;

namespace {

using engine::testsupport::AwkwardKeys;
using engine::testsupport::Bits;
using engine::testsupport::ExactFloats;
using engine::testsupport::SettingsTempDir;

struct MemoryStore {
    static constexpr const char* kName = "MemoryStore";
    static std::unique_ptr<ISettings> Open(const fs::path&) { return std::make_unique<MemorySettings>(); }
};

// The file lives in the fixture's folder, so the SQLite runs go through a real database file while
// the in-memory store ignores the folder it is given.
struct SqliteStore {
    static constexpr const char* kName = "SqliteStore";
    static std::unique_ptr<ISettings> Open(const fs::path& dir) {
        return std::make_unique<SqliteSettings>(dir / "settings.db");
    }
};

template <typename Store>
class SettingsContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        settings = Store::Open(dir.path());
    }

    SettingsTempDir dir;
    // Declared after dir and so destroyed before it: the SQLite store lets go of its file while
    // the folder object still exists.
    std::unique_ptr<ISettings> settings;
};

// CTest lists the cases as SettingsContractTest/0 (memory) and /1 (SQLite): CMake 3.25 cannot read
// typed suites that carry names of their own.
using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(SettingsContractTest, Stores);

enum class Kind { Int, Float, String };

// Writes one fixed value per kind, so a caller can put any of the three types under the same key
// and know what a matching read must return.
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

TYPED_TEST(SettingsContractTest, MissingKeyGivesDefault) {
    ISettings& s = *this->settings;
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetInt("absent", 9999), 9999);
    EXPECT_EQ(s.GetFloat("absent"), 0.0f);
    EXPECT_EQ(s.GetFloat("absent", -1.25f), -1.25f);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
}

// The loop reuses the key "k", so from the second pass on it also replaces a value of another
// type. With 4.5f stored over the earlier 42, GetInt must give -7: neither the old 42 nor a
// converted 4.
TYPED_TEST(SettingsContractTest, ReadingWithAnotherTypeGivesDefault) {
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

TYPED_TEST(SettingsContractTest, OverwriteKeepsLastValueAndType) {
    ISettings& s = *this->settings;
    s.SetInt("level", 1);
    s.SetInt("level", 2);
    EXPECT_EQ(s.GetInt("level"), 2);

    // A new type replaces the old value altogether. Reading the level as an int then gives the
    // passed -1, not the earlier 2, so a store must not keep one slot per type.
    s.SetString("level", "two");
    EXPECT_EQ(s.GetInt("level", -1), -1);
    EXPECT_EQ(s.GetString("level"), "two");

    s.SetFloat("level", 2.5f);
    EXPECT_EQ(s.GetString("level", "none"), "none");
    EXPECT_EQ(s.GetFloat("level"), 2.5f);
}

TYPED_TEST(SettingsContractTest, DeleteKeyRemovesOnlyThatKey) {
    ISettings& s = *this->settings;
    s.SetInt("a", 1);
    s.SetString("b", "bee");
    s.DeleteKey("a");
    // Deleting a key that was never set has to pass quietly and leave the other keys alone.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 5), 5);
    EXPECT_TRUE(s.HasKey("b"));
    EXPECT_EQ(s.GetString("b"), "bee");

    s.SetInt("a", 3);  // a deleted key can come back
    EXPECT_EQ(s.GetInt("a"), 3);
}

TYPED_TEST(SettingsContractTest, DeleteAllRemovesEveryKey) {
    ISettings& s = *this->settings;
    s.SetInt("a", 1);
    s.SetFloat("b", 2.0f);
    s.SetString("c", "3");
    s.DeleteAll();
    for (const char* key : {"a", "b", "c"})
        EXPECT_FALSE(s.HasKey(key)) << key;
    // The store must stay usable after being emptied, not just report its keys as gone.
    s.SetInt("d", 4);
    EXPECT_EQ(s.GetInt("d"), 4);
}

// Every key is written before the first is read, and each value contains its own key. If two keys
// were folded into one, the earlier would read back the text of the later.
TYPED_TEST(SettingsContractTest, AwkwardKeysAndValuesStayDistinct) {
    ISettings& s = *this->settings;
    const auto& keys = AwkwardKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        s.SetString(keys[i], "value of " + keys[i]);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(s.HasKey(keys[i]));
        EXPECT_EQ(s.GetString(keys[i]), "value of " + keys[i]);
    }
    // The key is SQL text and must be handled as plain data. That "plain" is still found
    // afterwards shows that the table survived and that only the one row went.
    s.DeleteKey("x'; DROP TABLE settings; --");
    EXPECT_TRUE(s.HasKey("plain"));
    EXPECT_FALSE(s.HasKey("x'; DROP TABLE settings; --"));
}

TYPED_TEST(SettingsContractTest, StringValuesKeepEveryByte) {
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
        s.SetString("v", values[i]);
        // The default is a text that is not among the values, so a stored empty string can be told
        // from a missing key. The value with a NUL inside is built with its length, 3, because a
        // plain literal would end at "a".
        EXPECT_EQ(s.GetString("v", "default"), values[i]);
    }
}

// Bit patterns are compared because == is too weak here: -0.0f equals 0.0f, so a lost sign would
// pass. NaN is unequal even to itself, so it is checked with isnan, and its exact bits are not
// part of the contract.
TYPED_TEST(SettingsContractTest, FloatsRoundTripBitExactly) {
    ISettings& s = *this->settings;
    for (float value : ExactFloats()) {
        s.SetFloat("f", value);
        EXPECT_EQ(Bits(s.GetFloat("f")), Bits(value)) << value;
    }
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(s.GetFloat("f")));
}

TYPED_TEST(SettingsContractTest, IntExtremes) {
    ISettings& s = *this->settings;
    for (int value : {0, -1, INT_MIN, INT_MAX, 9999}) {
        // Each value overwrites the one before under a single key, and the default 12345 is none
        // of them, so a dropped write cannot pass for a good read.
        s.SetInt("i", value);
        EXPECT_EQ(s.GetInt("i", 12345), value);
    }
}

}  // namespace
