// Transactions on every settings store, in memory and in SQLite: a commit keeps every write, a rollback
// (explicit, or a transaction object going out of scope) restores every key as it was, and a
// transaction begun inside another is refused and takes the outer one down with it, both logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/SqliteSettings.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::ISettings;
using engine::Log;
using engine::SettingsTransaction;

namespace {

using engine::testsupport::SettingsTempDir;

struct MemoryStore {
    static std::unique_ptr<ISettings> Open(const fs::path&) {
        return std::make_unique<engine::MemorySettings>();
    }
};

struct SqliteStore {
    static std::unique_ptr<ISettings> Open(const fs::path& dir) {
        return std::make_unique<engine::SqliteSettings>(dir / "settings.db");
    }
};

template <typename Store>
class SettingsTransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        settings = Store::Open(dir.path());
        // What every case starts from: one key of each type.
        settings->SetInt("scarabCount", 100);
        settings->SetFloat("musicVolume", 0.35f);
        settings->SetString("playerName", "Tiye");
    }

    // The three keys and the two a transaction adds, as one line.
    std::string Snapshot() const {
        const ISettings& s = *settings;
        return std::to_string(s.GetInt("scarabCount", -1)) + " " +
               std::to_string(s.GetFloat("musicVolume", -1)) + " " + s.GetString("playerName", "<none>") +
               " " + std::to_string(s.GetInt("food", -1)) + " " + (s.HasKey("gone") ? "gone" : "-");
    }

    // Changes every kind of thing a transaction may hold: an int, a new key, a type, a delete.
    void WriteEverything() {
        ISettings& s = *settings;
        s.SetInt("scarabCount", 80);
        s.SetInt("food", 1);
        s.SetInt("musicVolume", 3);
        s.DeleteKey("playerName");
        s.SetString("gone", "x");
    }

    SettingsTempDir dir;
    std::unique_ptr<ISettings> settings;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(SettingsTransactionTest, Stores);

constexpr const char* kStart = "100 0.350000 Tiye -1 -";

TYPED_TEST(SettingsTransactionTest, CommitKeepsEveryWriteAndReadsSeeThemBefore) {
    ISettings& s = *this->settings;
    ASSERT_EQ(this->Snapshot(), kStart);
    ASSERT_TRUE(s.BeginTransaction("buy"));
    EXPECT_TRUE(s.InTransaction());
    this->WriteEverything();
    const std::string inside = this->Snapshot();
    EXPECT_EQ(inside, "80 -1.000000 <none> 1 gone");
    EXPECT_TRUE(s.CommitTransaction());
    EXPECT_FALSE(s.InTransaction());
    EXPECT_EQ(this->Snapshot(), inside);
    EXPECT_EQ(s.GetInt("musicVolume"), 3);
    EXPECT_FALSE(Log::Contains("rolled back"));
}

TYPED_TEST(SettingsTransactionTest, RollbackRestoresEveryKey) {
    ISettings& s = *this->settings;
    ASSERT_TRUE(s.BeginTransaction("buy"));
    this->WriteEverything();
    s.RollbackTransaction();
    EXPECT_FALSE(s.InTransaction());
    EXPECT_EQ(this->Snapshot(), kStart);
    EXPECT_TRUE(Log::Contains("Settings: transaction \"buy\" rolled back"));
    // The store goes on as before.
    s.SetInt("food", 2);
    EXPECT_EQ(s.GetInt("food"), 2);
}

TYPED_TEST(SettingsTransactionTest, TransactionObjectRollsBackUnlessCommitted) {
    {
        SettingsTransaction buy(this->settings.get(), "buy");
        ASSERT_TRUE(buy.ok());
        this->WriteEverything();
    }
    EXPECT_EQ(this->Snapshot(), kStart);
    {
        SettingsTransaction buy(this->settings.get(), "buy");
        this->WriteEverything();
        EXPECT_TRUE(buy.Commit());
        EXPECT_FALSE(buy.Commit());  // once only
    }
    EXPECT_EQ(this->Snapshot(), "80 -1.000000 <none> 1 gone");
    EXPECT_FALSE(SettingsTransaction(nullptr, "no store").ok());
}

TYPED_TEST(SettingsTransactionTest, NestedTransactionIsRefusedAndTheOuterRollsBack) {
    ISettings& s = *this->settings;
    SettingsTransaction outer(&s, "claim the daily quest");
    ASSERT_TRUE(outer.ok());
    s.SetInt("scarabCount", 130);
    {
        SettingsTransaction inner(&s, "buy a box");
        EXPECT_FALSE(inner.ok());
        EXPECT_FALSE(inner.Commit());
    }
    EXPECT_TRUE(s.InTransaction());  // the refused inner one did not end the outer
    EXPECT_TRUE(Log::Contains("transaction \"buy a box\" was begun inside \"claim the daily quest\""));
    EXPECT_FALSE(outer.Commit());
    EXPECT_EQ(this->Snapshot(), kStart);
    EXPECT_TRUE(Log::Contains("transaction \"claim the daily quest\" rolled back, nothing of it is kept"));
}

TYPED_TEST(SettingsTransactionTest, CommitWithoutTransactionFails) {
    EXPECT_FALSE(this->settings->CommitTransaction());
    EXPECT_TRUE(Log::Contains("commit without a transaction"));
    this->settings->RollbackTransaction();  // nothing to do, nothing said
    EXPECT_FALSE(Log::Contains("rolled back"));
    EXPECT_EQ(this->Snapshot(), kStart);
}

}  // namespace
