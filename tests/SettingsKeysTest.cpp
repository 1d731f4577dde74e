// The table of stored-settings keys: the exact key texts, their types and the defaults a fresh install
// reads, the built keys of regions, currencies and quests, and the typed access through the store.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/MemorySettings.h"
#include "model/SettingsKeys.h"

using namespace kemet;
namespace keys = kemet::settings;

namespace {

// Checks the settings helpers from two sides: values written through the typed functions are read
// back raw from the store, and raw values are read through the typed functions. Most tests build
// an empty in-memory store of their own, so an unset key is the starting state and no value
// carries over from one test to the next. The tests of the tables and of the built texts need no
// store. Row is one expected entry of the fixed table, and the alternative held in its default has
// to agree with its type.
struct Row {
    std::string_view key;
    SettingType type;
    std::variant<int32_t, float, std::string_view> def;
};

// The table typed out again on purpose: the key texts, types and defaults are what installed games
// hold on the player's device, so a key renamed, retyped, given another default, dropped or added by
// mistake in SettingsKeys would silently lose or misread a stored value. The size pins the last two.
TEST(SettingsKeysTest, TheFixedKeysHaveTheirTypesAndDefaults) {
    // Order counts here, because the rows are compared with kFixedKeys index by index. The literal
    // picks the alternative of the default: 0 is held as int32_t, 0.35f as float.
    const std::vector<Row> expected = {
        {"playerName", SettingType::String, std::string_view("")},
        {"playerID", SettingType::Int, 0},
        {"scarabCount", SettingType::Int, 0},
        {"resultToSend", SettingType::String, std::string_view("")},
        {"language", SettingType::String, std::string_view("English")},
        {"musicVolume", SettingType::Float, 0.35f},
        {"sfxVolume", SettingType::Float, 0.8f},
        {"tutorial", SettingType::Int, 1},
        {"reviewCount", SettingType::Int, 0},
        {"newQuest", SettingType::Int, 0},
        {"dailyDate", SettingType::String, std::string_view("0")},
        {"dailyId", SettingType::Int, 0},
        {"weeklyDate", SettingType::Int, 0},
        {"weeklyId", SettingType::Int, 0},
        {"weeklyYear", SettingType::Int, 0},
        {"scoreServer", SettingType::String, std::string_view("")},
        {"welcomeTickets", SettingType::Int, 0},
        {"weeklyPrizeOwed", SettingType::Int, 0},
    };
    // This has to stop the test on a mismatch, since the loop below indexes kFixedKeys by the
    // number of expected rows and would run past the end of a shorter table.
    ASSERT_EQ(std::size(keys::kFixedKeys), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const AnyKey& k = keys::kFixedKeys[i];
        SCOPED_TRACE(std::string(expected[i].key));
        EXPECT_EQ(keys::KeyOf(k), expected[i].key);
        // A wrong type ends the test here, before std::get below asks the row for an alternative
        // it does not hold and throws.
        ASSERT_EQ(keys::TypeOf(k), expected[i].type);
        // The lambda is instantiated once for each kind of key AnyKey can hold. T is the plain
        // type of that key's default, and std::get compiles only if it is one of the three
        // alternatives in Row.
        std::visit(
            [&](const auto& key) {
                using T = std::decay_t<decltype(key.def)>;
                EXPECT_EQ(key.def, std::get<T>(expected[i].def));
            },
            k);
    }
}

TEST(SettingsKeysTest, AFreshInstallReadsEveryDefault) {
    engine::MemorySettings store;
    EXPECT_EQ(keys::Get(store, keys::scarabCount), 0);
    EXPECT_EQ(keys::GetCurrencyCount(store, CurrencyType::ticket), 0);
    EXPECT_EQ(keys::Get(store, keys::language), "English");
    EXPECT_FLOAT_EQ(keys::Get(store, keys::musicVolume), 0.35f);
    EXPECT_FLOAT_EQ(keys::Get(store, keys::sfxVolume), 0.8f);
    // For an unset volume this reader has a default of its own: it gives 1.0, where Get gives 0.35
    // for the music and 0.8 for the effects. The two cannot be swapped for one another.
    EXPECT_FLOAT_EQ(keys::GetVolumeForMute(store, keys::musicVolume), 1.0f);
    EXPECT_FLOAT_EQ(keys::GetVolumeForMute(store, keys::sfxVolume), 1.0f);
    EXPECT_EQ(keys::Get(store, keys::tutorial), 1);
    EXPECT_EQ(keys::Get(store, keys::dailyDate), "0");
    // Having a default in the table does not make a key count as stored.
    EXPECT_FALSE(keys::Has(store, keys::playerName.key));
    EXPECT_EQ(keys::Get(store, keys::playerID), 0);
    for (CurrencyType c : kCurrencyTypes)
        EXPECT_EQ(keys::GetCurrencyCount(store, c), 0) << keys::CurrencyKey(c);
    for (std::string_view region : keys::kCampaignLevelNames) {
        EXPECT_EQ(keys::GetRegionResult(store, region), 0);
        // One missing result reads as 0 through the first function and as 9999 through this one.
        // Once a result is stored both return it, as the region test further down shows with 1234.
        EXPECT_EQ(keys::GetRegionResultForVictory(store, region), 9999);
        EXPECT_FALSE(keys::IsRegionBought(store, region));
    }
    for (std::string_view quest : keys::kQuestCounterNames) {
        EXPECT_EQ(keys::GetQuestGoal(store, quest), 0);
        EXPECT_FALSE(keys::IsQuestClaimed(store, quest));
    }
}

TEST(SettingsKeysTest, BuiltKeysAreTheExactTexts) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // The suffixes differ in form: "unlock" is joined straight to the region name, while quests
    // take "_goal" or "_claim". A result or a currency is stored under its bare name, and the
    // number 42, which is no currency, gives an empty text.
    const Case cases[] = {
        {keys::RegionResultKey("saqqara.name"), "saqqara.name"},
        {keys::RegionUnlockKey("saqqara.name"), "saqqara.nameunlock"},
        {keys::RegionUnlockKey("easterndesert.name"), "easterndesert.nameunlock"},
        {keys::RegionResultKey("dj.name"), "dj.name"},
        {keys::CurrencyKey(CurrencyType::population), "population"},
        {keys::CurrencyKey(CurrencyType::faith), "faith"},
        {keys::CurrencyKey(CurrencyType::ticket), "ticket"},
        {keys::CurrencyKey(CurrencyType::house), "house"},
        {keys::CurrencyKey(CurrencyType::forester), "forester"},
        {keys::CurrencyKey(static_cast<CurrencyType>(42)), ""},
        {keys::QuestGoalKey("treesQ"), "treesQ_goal"},
        {keys::QuestClaimKey("treesQ"), "treesQ_claim"},
        {keys::QuestGoalKey("apothecaryWQ"), "apothecaryWQ_goal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);

    // Copied into a vector so that one comparison covers the names, their order and their number.
    const std::vector<std::string_view> regions(std::begin(keys::kCampaignLevelNames),
                                                std::end(keys::kCampaignLevelNames));
    EXPECT_EQ(regions, (std::vector<std::string_view>{"saqqara.name", "busiris.name", "aburawash.name",
                                                      "memphis.name", "giza.name", "easterndesert.name",
                                                      "iunu.name", "canopus.name", "alexandria.name"}));
    std::vector<std::string> counters;
    for (std::string_view q : keys::kQuestCounterNames)
        counters.push_back(keys::QuestGoalKey(q));
    EXPECT_EQ(counters, (std::vector<std::string>{"treesQ_goal", "treesWQ_goal", "applesQ_goal",
                                                  "goatsWQ_goal", "taxQ_goal", "villaQ_goal", "cureQ_goal",
                                                  "extinguishQ_goal", "apothecaryWQ_goal", "wheatsWQ_goal",
                                                  "boatsWQ_goal", "goldminesQ_goal"}));
}

TEST(SettingsKeysTest, EveryKeyTheGameStoresIsUnique) {
    // All keys share one flat store, and results and currencies carry no prefix, so a new region,
    // currency or fixed key could land on a name already in use and overwrite its value.
    std::vector<std::string> all;
    for (const AnyKey& k : keys::kFixedKeys)
        all.emplace_back(keys::KeyOf(k));
    for (CurrencyType c : kCurrencyTypes)
        all.push_back(keys::CurrencyKey(c));
    for (std::string_view region : keys::kCampaignLevelNames) {
        all.push_back(keys::RegionResultKey(region));
        all.push_back(keys::RegionUnlockKey(region));
    }
    // The debug level adds only its result key, which is the single 1 in the sum below.
    all.push_back(keys::RegionResultKey(keys::kDebugLevelName));
    for (std::string_view quest : keys::kQuestCounterNames) {
        all.push_back(keys::QuestGoalKey(quest));
        all.push_back(keys::QuestClaimKey(quest));
    }
    std::set<std::string> seen;
    for (const std::string& key : all) {
        EXPECT_FALSE(key.empty());
        // insert reports false in second when the text is already in the set, so the message names
        // the repeated key.
        EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
    }
    // 18 fixed keys, 9 currencies, 9 regions with two keys each, the debug level and 12 quests
    // with two keys each make 70. A new quest or region therefore raises its term by two.
    EXPECT_EQ(seen.size(), 18u + 9u + 18u + 1u + 24u);
}

TEST(SettingsKeysTest, CountersAddToWhatIsStored) {
    engine::MemorySettings store;
    EXPECT_EQ(keys::Add(store, keys::scarabCount, 25), 25);
    // Add returns the new total, not the amount added: 25 and then -10 leave 15, and the raw read
    // below confirms that the same number was stored.
    EXPECT_EQ(keys::Add(store, keys::scarabCount, -10), 15);
    EXPECT_EQ(store.GetInt("scarabCount"), 15);

    EXPECT_EQ(keys::AddCurrencyCount(store, CurrencyType::ticket, 2), 2);
    EXPECT_EQ(keys::AddCurrencyCount(store, CurrencyType::ticket, -1), 1);
    EXPECT_EQ(store.GetInt("ticket"), 1);
    // A number outside the enumeration is never written under an empty key.
    EXPECT_EQ(keys::AddCurrencyCount(store, static_cast<CurrencyType>(42), 5), 0);
    EXPECT_FALSE(store.HasKey(""));

    // Without an amount a quest counter goes up by one, and an unset counter starts from 0.
    EXPECT_EQ(keys::AddQuestGoal(store, "treesQ"), 1);
    EXPECT_EQ(keys::AddQuestGoal(store, "treesQ"), 2);
    EXPECT_EQ(store.GetInt("treesQ_goal"), 2);
    keys::SetQuestGoal(store, "treesQ", 0);
    EXPECT_EQ(keys::GetQuestGoal(store, "treesQ"), 0);
    // The claim is kept as an integer, so true is stored as 1.
    keys::SetQuestClaimed(store, "treesQ", true);
    EXPECT_EQ(store.GetInt("treesQ_claim"), 1);
    EXPECT_TRUE(keys::IsQuestClaimed(store, "treesQ"));
}

TEST(SettingsKeysTest, NumbersOutsideTheirRangeReadAsTheNearestEndWithOneWarning) {
    // What a hand-edited or older settings.db may hold; the readers never see it.
    struct Case {
        const char* key;
        int32_t stored;
        // The key above is the raw text written to the store, while this reads it back through the
        // typed function. std::function lets lambdas that call different readers share one table.
        std::function<int32_t(const engine::ISettings&)> read;
        int32_t read_as;
    };
    // Most rows fall below the lower end and read as 0. Two lie above an upper end: tutorial 7
    // reads as 1, and the claim 9 reads as kQuestPrizeOwed.
    const Case cases[] = {
        {"scarabCount", -50, [](auto& s) { return keys::Get(s, keys::scarabCount); }, 0},
        {"ticket", -3, [](auto& s) { return keys::GetCurrencyCount(s, CurrencyType::ticket); }, 0},
        {"food", -7, [](auto& s) { return keys::GetCurrencyCount(s, CurrencyType::food); }, 0},
        {"tutorial", 7, [](auto& s) { return keys::Get(s, keys::tutorial); }, 1},
        {"newQuest", -1, [](auto& s) { return keys::Get(s, keys::newQuest); }, 0},
        {"weeklyPrizeOwed", -4, [](auto& s) { return keys::Get(s, keys::weeklyPrizeOwed); }, 0},
        {"treesQ_goal", -9, [](auto& s) { return keys::GetQuestGoal(s, "treesQ"); }, 0},
        {"treesQ_claim", 9, [](auto& s) { return keys::GetQuestClaim(s, "treesQ"); }, keys::kQuestPrizeOwed},
        {"giza.name", -20, [](auto& s) { return keys::GetRegionResult(s, "giza.name"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The log is shared by the whole process, so it is emptied for each row; otherwise the
        // count below could include lines from earlier ones.
        engine::Log::Clear();
        engine::MemorySettings store;
        store.SetInt(c.key, c.stored);
        // Read three times, because the warning must come once for the stored value and not once
        // for each read.
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(c.read(store), c.read_as);
        EXPECT_EQ(engine::Log::Count("Stored setting \"" + std::string(c.key) + "\" holds " +
                                     std::to_string(c.stored)),
                  1u);
        EXPECT_EQ(store.GetInt(c.key), c.stored) << "reading changes nothing stored";
    }
    // Values in range, and the unlimited ones, say nothing.
    engine::Log::Clear();
    engine::MemorySettings store;
    // The largest int is still in range for the scarabs, and playerID has no lower end at 0, so -5
    // comes back unchanged.
    store.SetInt("scarabCount", INT_MAX);
    store.SetInt("playerID", -5);
    EXPECT_EQ(keys::Get(store, keys::scarabCount), INT_MAX);
    EXPECT_EQ(keys::Get(store, keys::playerID), -5);
    EXPECT_FALSE(engine::Log::Contains("Stored setting"));
}

TEST(SettingsKeysTest, CountersStopAtTheirEndsInsteadOfWrapping) {
    engine::MemorySettings store;
    // One below the limit, so adding 5 would overflow a 32-bit int; the sum has to be limited
    // before it is stored.
    store.SetInt("scarabCount", INT_MAX - 1);
    EXPECT_EQ(keys::Add(store, keys::scarabCount, 5), INT_MAX);
    store.SetInt("treesQ_goal", INT_MAX);
    EXPECT_EQ(keys::AddQuestGoal(store, "treesQ"), INT_MAX);
    // The lower end holds for changes too: an unset currency counts as 0, and taking 1 away leaves
    // 0 instead of -1.
    EXPECT_EQ(keys::AddCurrencyCount(store, CurrencyType::wood, -1), 0);
}

TEST(SettingsKeysTest, OnlyAPurchaseValueOfOneCountsAsBought) {
    engine::MemorySettings store;
    // 2 and -1 are stored just as given, without being brought into a range, yet neither counts as
    // bought: the check is for exactly 1, not for any value other than 0.
    for (const int32_t value : {0, 2, -1, 1}) {
        keys::SetRegionUnlock(store, "giza.name", value);
        EXPECT_EQ(store.GetInt("giza.nameunlock"), value);
        EXPECT_EQ(keys::IsRegionBought(store, "giza.name"), value == 1) << value;
    }
}

TEST(SettingsKeysTest, RegionResultsAreStoredUnderTheLevelName) {
    engine::MemorySettings store;
    keys::SetRegionResult(store, "busiris.name", 1234);
    EXPECT_EQ(store.GetInt("busiris.name"), 1234);
    EXPECT_EQ(keys::GetRegionResult(store, "busiris.name"), 1234);
    EXPECT_EQ(keys::GetRegionResultForVictory(store, "busiris.name"), 1234);
    // Removing deletes the key instead of writing 0. GetRegionResult returns 0 in both cases, so
    // only HasKey shows the difference.
    keys::RemoveRegionResult(store, "busiris.name");
    EXPECT_FALSE(store.HasKey("busiris.name"));
    EXPECT_EQ(keys::GetRegionResult(store, "busiris.name"), 0);
}

TEST(SettingsKeysTest, AValueOfAnotherTypeReadsAsTheDefault) {
    engine::MemorySettings store;
    store.SetString("musicVolume", "loud");
    // The stored 0.0 would give 0 if it were converted to an integer; reading 1 shows that a value
    // of another type is passed over in favour of the default.
    store.SetFloat("tutorial", 0.0f);
    EXPECT_FLOAT_EQ(keys::Get(store, keys::musicVolume), 0.35f);
    EXPECT_EQ(keys::Get(store, keys::tutorial), 1);
    // Writing through the typed key replaces the text "loud" with a float, after which the key
    // reads normally again.
    keys::Set(store, keys::musicVolume, 0.5f);
    keys::Set(store, keys::language, "Czech");
    EXPECT_FLOAT_EQ(keys::Get(store, keys::musicVolume), 0.5f);
    EXPECT_EQ(keys::Get(store, keys::language), "Czech");
    // Remove takes the key's text, not the typed key, and the next read falls back to the default.
    keys::Remove(store, keys::language.key);
    EXPECT_EQ(keys::Get(store, keys::language), "English");
}

}  // namespace
