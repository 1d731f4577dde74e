// Every operation that changes the wallet (scarabs, boxes, tickets) or what it is owed, killed before
// each of its writes to the stored settings, and with each write failing in turn: what is left on
// storage, and what the running game reads, is the wallet before the operation or after it, never
// between (a quest marked paid without its scarabs, a price taken without its box, a best time whose
// result never reaches the queue).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/ui/TextInput.h"
#include "meta/CampaignManager.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "quests/QuestManager.h"
#include "quests/SingleQuest.h"
#include "support/CaseName.h"
#include "support/FailingStore.h"
#include "support/MenuSceneFixture.h"
#include "support/SettingsFixture.h"

namespace kemet {
namespace {

using fixtures::FailingFiles;
using fixtures::FailingSettings;
using Mode = FailingSettings::Mode;
using Stored = std::map<std::string, std::string>;

// The menu and game scenes on a store that can be made to die or fail. The set-up runs on the
// fixture's plain store and files, the operation on the failing ones started from them.
struct Wallet : fixtures::MenuSceneFixture {
    FailingSettings store;
    FailingFiles disk{files, store};

    void UseFailingStore() {
        store.Reset(settings);
        e.services.settings = &store;
        e.services.files = &disk;
    }
    // A player past the first start, with the week's files shipped.
    void Player(int32_t scarabs) {
        settings::Set(settings, settings::playerName, "Tiye");
        settings::Set(settings, settings::playerID, 123456);
        settings::Set(settings, settings::welcomeTickets, 1);
        settings::Set(settings, settings::scarabCount, scarabs);
        files.SetFile("/streaming/52.json",
                      engine::testsupport::ReadFile(fixtures::kContentDir / "streaming" / "52.json"));
    }
    // Today's quests drawn, and the daily or weekly one done.
    void QuestDone(bool daily) {
        OpenMenu();
        const SingleQuest& q =
            daily ? *QuestManager::current->dailyQuest : *QuestManager::current->weeklyQuest;
        settings::SetQuestGoal(settings, q.questName, q.goalCount);
    }
    bool Do(const std::string& button) {
        const bool pressed = Press(button);
        EXPECT_TRUE(pressed) << button;
        return pressed;
    }
};

struct Operation {
    const char* name;
    std::function<void(Wallet&)> setup;    // on the plain store
    std::function<void(Wallet&)> prepare;  // on the failing store, before it is armed
    std::function<void(Wallet&)> act;      // what is killed or failed
    // The keys compared; empty: every key but the quest button's highlight. The save files count as
    // keys "<file ...>".
    std::vector<std::string> keys = {};
    bool changes = true;  // false: the operation is refused and must change nothing
};

void PrintTo(const Operation& op, std::ostream* os) {
    *os << op.name;
}

std::string Text(const engine::MemorySettings::Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return "\"" + x + "\"";
            else
                return std::to_string(x);
        },
        v);
}

Stored Project(const engine::MemorySettings& s, const engine::IFileSystem& files, const Operation& op) {
    Stored out;
    for (const auto& [key, value] : s.values()) {
        const bool wanted = op.keys.empty() ? key != "newQuest"
                                            : std::find(op.keys.begin(), op.keys.end(), key) != op.keys.end();
        if (wanted) out[key] = Text(value);
    }
    for (const char* file : {SaveManager::kCampaignSaveFile, SaveManager::kChallengeSaveFile})
        out[std::string("<file ") + file + ">"] = files.Exists(file) ? "there" : "gone";
    return out;
}

std::string Show(const Stored& stored) {
    std::string text;
    for (const auto& [key, value] : stored)
        text += "\n  " + key + " = " + value;
    return text;
}

struct Outcome {
    Stored before, durable, live;
    int64_t writes = 0;
    bool dead = false;
};

// One run of the operation with write n (0: none) killed or failed.
Outcome Play(const Operation& op, int64_t n, Mode mode) {
    Wallet f;
    op.setup(f);
    f.UseFailingStore();
    op.prepare(f);
    Outcome run;
    run.before = Project(f.store.durable(), f.files, op);
    f.store.FailAt(n, mode);
    op.act(f);
    run.writes = f.store.writes();
    run.dead = f.store.dead();
    run.durable = Project(f.store.durable(), f.files, op);
    run.live = Project(f.store.live(), f.files, op);
    return run;
}

const std::vector<std::string> kNameKeys = {"playerName", "playerID"};

const Operation kOperations[] = {
    {"claim the daily quest", [](Wallet& f) { f.Player(50), f.QuestDone(true); },
     [](Wallet& f) { f.OpenMenu(), f.Do("OpenQuestPanel"); }, [](Wallet& f) { f.Do("ClaimReward.daily"); }},
    {"claim the weekly quest", [](Wallet& f) { f.Player(50), f.QuestDone(false); },
     [](Wallet& f) { f.OpenMenu(), f.Do("OpenQuestPanel"); }, [](Wallet& f) { f.Do("ClaimReward.weekly"); }},
    {"spin for the weekly prize", [](Wallet& f) { f.Player(50), f.QuestDone(false); },
     [](Wallet& f) { f.OpenMenu(), f.Do("OpenQuestPanel"), f.Do("ClaimReward.weekly"); },
     [](Wallet& f) { f.Do("SpinWheel"); }},
    {"draw a new week with the prize still owed",
     [](Wallet& f) {
         f.Player(50), f.QuestDone(false);
         f.OpenMenu(), f.Do("OpenQuestPanel"), f.Do("ClaimReward.weekly");  // owed: killed before the spin
         f.clock.Set(*engine::DateTime::ParseIso("2026-12-29T10:00:00"));   // the next ISO week
     },
     [](Wallet&) {}, [](Wallet& f) { f.OpenMenu(); }},
    {"buy a food box", [](Wallet& f) { f.Player(100); },
     [](Wallet& f) { f.OpenMenu(), f.Do("OpenShopPanel"); }, [](Wallet& f) { f.Do("BuyBox.food"); }},
    {"buy a box of a kind already at the largest count",
     [](Wallet& f) {
         f.Player(100);
         settings::SetCurrencyCount(f.settings, CurrencyType::food, INT_MAX);
     },
     [](Wallet& f) { f.OpenMenu(), f.Do("OpenShopPanel"); },
     [](Wallet& f) { f.Do("BuyBox.food"); },
     {},
     false},
    {"buy a region",
     [](Wallet& f) {
         f.Player(200);
         for (int32_t id = 0; id < 5; ++id)
             settings::SetRegionResult(f.settings, settings::kCampaignLevelNames[id], 500);
     },
     [](Wallet& f) { f.OpenMenu(), f.campaign().OpenCampaignPanel(), f.Do("easterndesert"); },
     [](Wallet& f) { f.Do("BuyCampaign"); }},
    {"start a region with two boxes",
     [](Wallet& f) {
         f.Player(0);
         settings::SetCurrencyCount(f.settings, CurrencyType::food, 1);
         settings::SetCurrencyCount(f.settings, CurrencyType::wood, 2);
     },
     [](Wallet& f) {
         f.OpenMenu(), f.Do("OpenCampaignStartOptions"), f.Do("StartCampaign");
         f.Do("SelectBox.food"), f.Do("SelectBox.wood");
     },
     [](Wallet& f) { f.Do("playButtonCampaign"); }},
    {"start the challenge with a ticket and a box",
     [](Wallet& f) {
         f.Player(0);
         settings::SetCurrencyCount(f.settings, CurrencyType::ticket, 2);
         settings::SetCurrencyCount(f.settings, CurrencyType::wood, 1);
     },
     [](Wallet& f) {
         f.OpenMenu(), f.Do("OpenChallengeStartOptions"), f.Do("StartChallenge"), f.Do("SelectBox.wood");
     },
     [](Wallet& f) { f.Do("playButtonChallenge"); }},
    {"the welcome tickets",
     [](Wallet& f) { settings::Set(f.settings, settings::playerName, "Tiye"); },
     [](Wallet&) {},
     [](Wallet& f) { f.OpenMenu(); },
     {"ticket", "welcomeTickets"}},
    {"accept the player's name", [](Wallet& f) { settings::Set(f.settings, settings::welcomeTickets, 1); },
     [](Wallet& f) {
         f.OpenMenu();
         f.e.FindComponent<engine::TextInput>(true)->HandleText("Tiye");
     },
     [](Wallet& f) { f.Do("AcceptName"); }, kNameKeys},
    {"win a region",
     [](Wallet& f) {
         f.Player(0);
         f.files.WriteAtomic(SaveManager::kCampaignSaveFile, "{}");
         f.files.WriteAtomic(SaveManager::kChallengeSaveFile, "{}");
     },
     [](Wallet& f) { ASSERT_TRUE(f.Start(0)); },
     [](Wallet& f) {
         GameManager::current->foodGoal = 1;
         f.e.Advance(2.0);
         ASSERT_TRUE(GameManager::current->isCompleted);
     },
     {"resultToSend", "saqqara.name"}},
    {"reset the campaign",
     [](Wallet& f) {
         f.Player(0);
         for (std::string_view name : settings::kCampaignLevelNames) {
             settings::SetRegionResult(f.settings, name, 500);
             settings::SetRegionUnlock(f.settings, name, settings::kRegionBought);
         }
     },
     [](Wallet& f) { f.OpenMenu(); }, [](Wallet& f) { f.campaign().CampaignRestart(); }},
};

class WalletWritesTest : public ::testing::TestWithParam<Operation> {};

TEST_P(WalletWritesTest, AKillOrAFailedWriteLeavesItBeforeOrAfterNeverBetween) {
    const Operation& op = GetParam();
    const Outcome whole = Play(op, 0, Mode::Kill);
    ASSERT_FALSE(whole.dead);
    if (op.changes) {
        ASSERT_NE(whole.before, whole.durable) << "the operation changed nothing:" << Show(whole.before);
        ASSERT_GT(whole.writes, 0);
    } else {
        ASSERT_EQ(whole.before, whole.durable) << "a refused operation changed:" << Show(whole.durable);
    }
    EXPECT_EQ(whole.live, whole.durable);
    for (int64_t n = 1; n <= whole.writes; ++n) {
        for (Mode mode : {Mode::Kill, Mode::Fail}) {
            const char* how = mode == Mode::Kill ? "killed before" : "failing";
            const Outcome run = Play(op, n, mode);
            ASSERT_EQ(run.before, whole.before) << "the runs do not start alike";
            const bool durableOk = run.durable == whole.before || run.durable == whole.durable;
            EXPECT_TRUE(durableOk) << how << " write " << n << " of " << whole.writes
                                   << ", storage is between.\nBefore:" << Show(whole.before)
                                   << "\nAfter:" << Show(whole.durable) << "\nLeft:" << Show(run.durable);
            if (mode == Mode::Fail) {
                const bool liveOk = run.live == whole.before || run.live == whole.durable;
                EXPECT_TRUE(liveOk) << how << " write " << n
                                    << ", the game reads a wallet between:" << Show(run.live);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, WalletWritesTest, ::testing::ValuesIn(kOperations),
                         test::CaseName<Operation>);

}  // namespace
}  // namespace kemet
