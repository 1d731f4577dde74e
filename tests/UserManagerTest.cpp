// The player's wallet: scarabs spent and earned through the stored settings with the counters on screen
// following at once, changes below zero refused with nothing stored, the box and ticket counts under
// their currency names, and the manager's access point.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "engine/ui/Label.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "scores/UserManager.h"

namespace kemet {
namespace {

// Each test gets its own store and engine. A test fills settings_ before calling Make to decide
// what the manager finds at its start, then checks both sides of a change: the number in the store
// and the text on the labels.
class UserManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The log is static and outlives a test, so lines left by an earlier one would spoil the
        // exact warning counts and the checks that a line is absent.
        engine::Log::Clear();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // A manager with both counters, started (its first frame has run).
    UserManager* Make(bool withSettings = true) {
        // The store has to be in place before the Step below, because the manager reads its counts
        // in that first frame.
        if (withSettings) engine_.services.settings = &settings_;
        engine::Object* o = engine_.CreateObject("UserManager");
        UserManager* m = o->AddComponent<UserManager>();
        // The labels are attached after AddComponent but before the frame runs, so the manager's
        // start already finds them and can fill them.
        m->scarabCountText = engine_.CreateObject("ScarabCount", o)->AddComponent<engine::Label>();
        m->ticketCountText = engine_.CreateObject("TicketCount", o)->AddComponent<engine::Label>();
        engine_.Step(1.0f / 60);
        return m;
    }
    // Reads the store directly rather than through the manager, so a test sees what was really
    // stored and not what the manager reports.
    int32_t Scarabs() const { return settings::Get(settings_, settings::scarabCount); }

    // Declared before engine_ and so destroyed after it: the engine's services keep a plain
    // pointer to this store.
    engine::MemorySettings settings_;
    engine::Engine engine_;
};

TEST_F(UserManagerTest, StartShowsTheStoredScarabsAndTickets) {
    settings::Set(settings_, settings::scarabCount, 250);
    settings::SetCurrencyCount(settings_, CurrencyType::ticket, 3);
    UserManager* m = Make();
    EXPECT_EQ(m->scarabCountText->text, "250");
    EXPECT_EQ(m->ticketCountText->text, "3");
}

TEST_F(UserManagerTest, CountsStoredBelowZeroShowAndSpendAsNone) {
    // Raw keys put the negative numbers in the store without going through the typed helpers.
    settings_.SetInt("scarabCount", -51);
    settings_.SetInt("ticket", -4);
    UserManager* m = Make();
    EXPECT_EQ(m->scarabCountText->text, "0");
    EXPECT_EQ(m->ticketCountText->text, "0");
    EXPECT_EQ(m->LoadResourceCount(CurrencyType::ticket), 0);
    // With -51 read as 0, spending 1 would leave -1 and is refused, while earning 10 gives 10.
    // Added to the raw number, the 10 would come to -41.
    EXPECT_FALSE(m->SaveScarabCount(-1)) << "nothing to spend";
    EXPECT_TRUE(m->SaveScarabCount(10));
    EXPECT_EQ(Scarabs(), 10) << "earned from none, not from -51";
}

TEST_F(UserManagerTest, AFreshInstallShowsNoScarabsAndNoTickets) {
    UserManager* m = Make();
    EXPECT_EQ(m->LoadScarabCount(), 0);
    EXPECT_EQ(m->scarabCountText->text, "0");
    EXPECT_EQ(m->ticketCountText->text, "0");
}

TEST_F(UserManagerTest, SpendingStoresTheRestAndTheCounterShowsItAtOnce) {
    settings::Set(settings_, settings::scarabCount, 250);
    UserManager* m = Make();
    // The argument is the change, not the new total: 250 - 100 leaves 150. The log line carries
    // the change too.
    EXPECT_TRUE(m->SaveScarabCount(-100));
    EXPECT_EQ(Scarabs(), 150);
    EXPECT_EQ(m->LoadScarabCount(), 150);
    EXPECT_EQ(m->scarabCountText->text, "150");  // no frame in between
    EXPECT_TRUE(engine::Log::Contains("Saving scarabs: -100"));
}

TEST_F(UserManagerTest, EarningAddsToTheCount) {
    settings::Set(settings_, settings::scarabCount, 250);
    UserManager* m = Make();
    EXPECT_TRUE(m->SaveScarabCount(40));
    EXPECT_EQ(Scarabs(), 290);
    EXPECT_EQ(m->scarabCountText->text, "290");
    EXPECT_TRUE(engine::Log::Contains("Saving scarabs: 40"));
}

TEST_F(UserManagerTest, SpendingEverythingIsAllowedAndOneMoreIsRefused) {
    settings::Set(settings_, settings::scarabCount, 250);
    UserManager* m = Make();
    EXPECT_TRUE(m->SaveScarabCount(-250));
    EXPECT_EQ(Scarabs(), 0);
    EXPECT_EQ(m->scarabCountText->text, "0");

    settings::Set(settings_, settings::scarabCount, 250);
    // The store was refilled behind the manager's back and the label still reads 0. Without this
    // reread the label check after the refusal would not find 250.
    m->UpdateScarabCount();
    // The allowed spend above logged its own saving line, which would break the check that a
    // refusal logs none.
    engine::Log::Clear();
    EXPECT_FALSE(m->SaveScarabCount(-251));
    EXPECT_EQ(Scarabs(), 250);
    EXPECT_EQ(m->scarabCountText->text, "250");
    EXPECT_FALSE(engine::Log::Contains("Saving scarabs"));
    // A refusal warns once and names both the count held and the change asked for. The text -251
    // does not contain 250, so the two checks below are independent.
    ASSERT_EQ(engine::Log::Count("Warning: "), 1u);
    EXPECT_TRUE(engine::Log::Contains("250"));
    EXPECT_TRUE(engine::Log::Contains("-251"));
}

TEST_F(UserManagerTest, ARefusedSpendOnAFreshInstallStoresNoKey) {
    UserManager* m = Make();
    EXPECT_FALSE(m->SaveScarabCount(-1));
    // The refusal comes before any write: a fresh install must not end up with a stored 0 where it
    // had no key.
    EXPECT_FALSE(settings::Has(settings_, settings::scarabCount.key));
}

TEST_F(UserManagerTest, ACountPastTheLargestIntIsRefused) {
    // One below the limit, 2147483646: adding 2 would pass the int32_t range and is refused with
    // the count kept, while adding 1 lands exactly on 2147483647 and is allowed.
    settings::Set(settings_, settings::scarabCount, std::numeric_limits<int32_t>::max() - 1);
    UserManager* m = Make();
    EXPECT_FALSE(m->SaveScarabCount(2));
    EXPECT_EQ(Scarabs(), std::numeric_limits<int32_t>::max() - 1);
    EXPECT_TRUE(m->SaveScarabCount(1));
    EXPECT_EQ(Scarabs(), std::numeric_limits<int32_t>::max());
}

TEST_F(UserManagerTest, EachCurrencyIsKeptUnderItsName) {
    UserManager* m = Make();
    const std::pair<CurrencyType, const char*> names[] = {{CurrencyType::population, "population"},
                                                          {CurrencyType::food, "food"},
                                                          {CurrencyType::wood, "wood"},
                                                          {CurrencyType::stone, "stone"},
                                                          {CurrencyType::gold, "gold"},
                                                          {CurrencyType::faith, "faith"},
                                                          {CurrencyType::ticket, "ticket"},
                                                          {CurrencyType::house, "house"},
                                                          {CurrencyType::forester, "forester"}};
    // The amounts run from 1 to 9, a different one for each currency, and every count must be 0
    // before its turn, so two currencies sharing a key would be noticed.
    int32_t amount = 1;
    for (const auto& [currency, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m->LoadResourceCount(currency), 0);
        EXPECT_TRUE(m->AddResource(currency, amount));
        // The default of -1 tells a missing key from a stored count.
        EXPECT_EQ(settings_.GetInt(name, -1), amount);  // the key the box and ticket readers share
        EXPECT_EQ(m->LoadResourceCount(currency), amount);
        ++amount;
    }
    EXPECT_EQ(Scarabs(), 0);
}

TEST_F(UserManagerTest, AddingResourcesLeavesTheCountersUntilTheyAreUpdated) {
    settings::SetCurrencyCount(settings_, CurrencyType::ticket, 3);
    UserManager* m = Make();
    // Unlike SaveScarabCount, AddResource stores the sum, 3 + 2 = 5, and leaves the labels alone.
    // A caller that wants the new number on screen must call UpdateScarabCount, which refreshes
    // the ticket label as well.
    EXPECT_TRUE(m->AddResource(CurrencyType::ticket, 2));
    EXPECT_EQ(settings::GetCurrencyCount(settings_, CurrencyType::ticket), 5);
    EXPECT_EQ(m->ticketCountText->text, "3");
    m->UpdateScarabCount();
    EXPECT_EQ(m->ticketCountText->text, "5");
}

TEST_F(UserManagerTest, AResourceBelowZeroIsRefusedAndNothingStored) {
    settings::SetCurrencyCount(settings_, CurrencyType::gold, 10);
    UserManager* m = Make();
    // Zero is the lowest count allowed: 10 - 10 is stored, 10 - 11 is refused.
    EXPECT_TRUE(m->AddResource(CurrencyType::gold, -10));
    EXPECT_EQ(m->LoadResourceCount(CurrencyType::gold), 0);
    settings::SetCurrencyCount(settings_, CurrencyType::gold, 10);
    engine::Log::Clear();
    EXPECT_FALSE(m->AddResource(CurrencyType::gold, -11));
    EXPECT_EQ(m->LoadResourceCount(CurrencyType::gold), 10);
    ASSERT_EQ(engine::Log::Count("Warning: "), 1u);
    EXPECT_TRUE(engine::Log::Contains("gold"));
    EXPECT_TRUE(engine::Log::Contains("10"));
    EXPECT_TRUE(engine::Log::Contains("-11"));

    // A currency that was never stored counts as 0, and refusing to go below it must not create
    // the key.
    EXPECT_FALSE(m->AddResource(CurrencyType::house, -1));
    EXPECT_FALSE(settings::Has(settings_, "house"));
}

TEST_F(UserManagerTest, ANumberOutsideTheCurrenciesIsRefused) {
    UserManager* m = Make();
    const auto bogus = static_cast<CurrencyType>(42);
    // Even a gain is refused here, so the refusal comes from the currency itself and not from a
    // sum below zero.
    EXPECT_FALSE(m->AddResource(bogus, 5));
    EXPECT_EQ(m->LoadResourceCount(bogus), 0);
    EXPECT_TRUE(engine::Log::Contains("Warning: "));
}

TEST_F(UserManagerTest, AMissingLabelIsSkipped) {
    settings::Set(settings_, settings::scarabCount, 7);
    UserManager* m = Make();
    // Each label is optional on its own: with this one gone the save still stores 7 + 1 = 8 and
    // the ticket label keeps its text.
    m->scarabCountText = nullptr;
    EXPECT_TRUE(m->SaveScarabCount(1));
    EXPECT_EQ(m->ticketCountText->text, "0");
    EXPECT_EQ(Scarabs(), 8);
}

TEST_F(UserManagerTest, WithoutSettingsItWarnsOnceAndDoesNothing) {
    UserManager* m = Make(/*withSettings=*/false);
    // The label stays empty instead of showing 0, so a missing store does not look like an empty
    // wallet.
    EXPECT_EQ(m->scarabCountText->text, "");
    EXPECT_EQ(m->LoadScarabCount(), 0);
    EXPECT_FALSE(m->SaveScarabCount(5));
    EXPECT_FALSE(m->AddResource(CurrencyType::wood, 5));
    EXPECT_EQ(m->LoadResourceCount(CurrencyType::wood), 0);
    // The start and the four calls above all meet the missing store, yet together they leave a
    // single warning.
    EXPECT_EQ(engine::Log::Count("Warning: UserManager: no stored settings"), 1u);
    EXPECT_FALSE(engine::Log::Contains("Saving scarabs"));
}

TEST_F(UserManagerTest, TheCurrentManagerIsTheLiveOne) {
    UserManager* m = Make();
    EXPECT_EQ(UserManager::current, m);
    // The object goes at once, not at the end of a frame, so m dangles from here on and only the
    // static pointer may be looked at.
    engine_.DestroyImmediate(m->gameObject);
    EXPECT_EQ(UserManager::current, nullptr);
}

TEST_F(UserManagerTest, AnOlderManagerGoingAwayLeavesTheNewerCurrent) {
    UserManager* older = Make();
    UserManager* newer = Make();
    EXPECT_EQ(UserManager::current, newer);
    // A manager may clear the access point only while it is the current one. Clearing it
    // unconditionally would leave null here although the newer manager is still alive.
    engine_.DestroyImmediate(older->gameObject);
    EXPECT_EQ(UserManager::current, newer);
    engine_.DestroyImmediate(newer->gameObject);
    EXPECT_EQ(UserManager::current, nullptr);
}

}  // namespace
}  // namespace kemet
