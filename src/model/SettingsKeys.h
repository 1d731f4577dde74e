#pragma once
// Every key the game keeps in the stored settings, with its type and the default its readers use.
// Code reads and writes these through the functions below rather than naming keys or defaults itself,
// so a fresh install behaves the same wherever a value is first read.
//
// Fixed keys are constants in namespace `settings` and are listed, once each, in settings::kFixedKeys.
// Keys built from content names (regions, quests) or from the currency kinds have builders and
// their own typed helpers.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "model/CurrencyType.h"

namespace engine {
class ISettings;
}

namespace kemet {

enum class SettingType { Int, Float, String };

// A key with its value type and its readers' default.
template <class T>
struct SettingKey {
    std::string_view key;
    T def;
};
// An int key also has the range its readers can hold: a stored value outside it (-50 scarabs, a flag
// of 7) reads as the nearest end, with one warning.
struct IntKey {
    std::string_view key;
    int32_t def;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};
using FloatKey = SettingKey<float>;
using StringKey = SettingKey<std::string_view>;
using AnyKey = std::variant<IntKey, FloatKey, StringKey>;

namespace settings {

// --- fixed keys ---
inline constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

inline constexpr StringKey playerName{"playerName", ""};  // presence tested: a name was entered
// Not clamped: an id the name entry does not draw is replaced by a new one (PlayerName).
inline constexpr IntKey playerID{"playerID", 0};
inline constexpr IntKey scarabCount{"scarabCount", 0, 0, kNoLimit};
inline constexpr StringKey resultToSend{"resultToSend", ""};  // the queue of unsent results
inline constexpr StringKey language{"language", "English"};
inline constexpr FloatKey musicVolume{"musicVolume", 0.35f};
inline constexpr FloatKey sfxVolume{"sfxVolume", 0.8f};
inline constexpr IntKey tutorial{"tutorial", 1, 0, 1};
inline constexpr IntKey reviewCount{"reviewCount", 0, 0, kNoLimit};
inline constexpr IntKey newQuest{"newQuest", 0, 0, 1};
inline constexpr StringKey dailyDate{"dailyDate", "0"};  // "dd.MM.yyyy"
inline constexpr IntKey dailyId{"dailyId", 0};
inline constexpr IntKey weeklyDate{"weeklyDate", 0};  // ISO week number
inline constexpr IntKey weeklyId{"weeklyId", 0};
// The ISO week-year of weeklyDate, so the same week number a year later is a new week.
inline constexpr IntKey weeklyYear{"weeklyYear", 0};
// The score server's base URL; empty: offline (results wait in the queue, the boards say so).
inline constexpr StringKey scoreServer{"scoreServer", ""};
inline constexpr IntKey welcomeTickets{"welcomeTickets", 0, 0, 1};  // 1 once the first tickets were given
// Weekly prizes still owed to the wheel whose quest was drawn again for a new week (its claim flag
// then starts over), so the new week's quest cannot swallow last week's spin.
inline constexpr IntKey weeklyPrizeOwed{"weeklyPrizeOwed", 0, 0, kNoLimit};

inline constexpr AnyKey kFixedKeys[] = {playerName,  playerID,       scarabCount,    resultToSend, language,
                                        musicVolume, sfxVolume,      tutorial,       reviewCount,  newQuest,
                                        dailyDate,   dailyId,        weeklyDate,     weeklyId,     weeklyYear,
                                        scoreServer, welcomeTickets, weeklyPrizeOwed};

// The mute buttons read the volumes with this default instead, so on a fresh install they show sound
// on and their first press mutes.
inline constexpr float kVolumeDefaultForMute = 1.0f;
// What the mute buttons write.
inline constexpr float kMutedVolume = 0.0f;
inline constexpr float kUnmutedVolume = 0.5f;

// --- per-region keys, built from a level template's levelName ---
// The stored result: elapsed game seconds x 10. Menus read it with default 0 (no result yet).
inline constexpr int32_t kRegionResultDefault = 0;
// The victory check reads it with this default, so any finished time counts as better.
inline constexpr int32_t kRegionResultDefaultForVictory = 9999;
// The purchase flag: only this value counts as bought.
inline constexpr int32_t kRegionBought = 1;
inline constexpr int32_t kRegionUnlockDefault = 0;

// The nine campaign regions' levelName, by level id 0..8.
inline constexpr std::string_view kCampaignLevelNames[] = {
    "saqqara.name",       "busiris.name", "aburawash.name", "memphis.name",   "giza.name",
    "easterndesert.name", "iunu.name",    "canopus.name",   "alexandria.name"};
// Also filled with a result in debug runs; the campaign restart leaves it alone.
inline constexpr std::string_view kDebugLevelName = "dj.name";

std::string RegionResultKey(std::string_view levelName);  // the levelName itself
std::string RegionUnlockKey(std::string_view levelName);  // levelName + "unlock"

// --- box and ticket counts: the name of the currency kind, int, default 0 ---
inline constexpr int32_t kCurrencyCountDefault = 0;
// Empty for a number outside the enumeration.
std::string CurrencyKey(CurrencyType type);

// --- quest keys, built from a quest template's questName ---
inline constexpr int32_t kQuestGoalDefault = 0;
inline constexpr int32_t kQuestClaimDefault = 0;  // 1 once claimed
// The claim flag's values: open; claimed and paid; and, for a weekly quest, claimed with the wheel's
// prize still owed, so a kill between the claim and the spin loses nothing and pays nothing twice.
inline constexpr int32_t kQuestOpen = 0;
inline constexpr int32_t kQuestPaid = 1;
inline constexpr int32_t kQuestPrizeOwed = 2;
std::string QuestGoalKey(std::string_view questName);   // questName + "_goal"
std::string QuestClaimKey(std::string_view questName);  // questName + "_claim"

// The stems of the twelve progress counters that game events raise.
inline constexpr std::string_view kQuestCounterNames[] = {
    "treesQ", "treesWQ",     "applesQ",      "goatsWQ",  "taxQ",    "villaQ",
    "cureQ",  "extinguishQ", "apothecaryWQ", "wheatsWQ", "boatsWQ", "goldminesQ"};

// --- typed access; a missing key (or one stored with another type) reads as the key's default ---
int32_t Get(const engine::ISettings& store, IntKey key);
float Get(const engine::ISettings& store, FloatKey key);
std::string Get(const engine::ISettings& store, StringKey key);
void Set(engine::ISettings& store, IntKey key, int32_t value);
void Set(engine::ISettings& store, FloatKey key, float value);
void Set(engine::ISettings& store, StringKey key, std::string_view value);
// Read (with the default), add, write; returns the new value.
int32_t Add(engine::ISettings& store, IntKey key, int32_t amount);
bool Has(const engine::ISettings& store, std::string_view key);
void Remove(engine::ISettings& store, std::string_view key);

std::string_view KeyOf(const AnyKey& key);
SettingType TypeOf(const AnyKey& key);

// The mute buttons' reading of a volume (kVolumeDefaultForMute when missing).
float GetVolumeForMute(const engine::ISettings& store, FloatKey volume);

// Region result and purchase.
int32_t GetRegionResult(const engine::ISettings& store, std::string_view levelName);
int32_t GetRegionResultForVictory(const engine::ISettings& store, std::string_view levelName);
void SetRegionResult(engine::ISettings& store, std::string_view levelName, int32_t result);
void RemoveRegionResult(engine::ISettings& store, std::string_view levelName);
bool IsRegionBought(const engine::ISettings& store, std::string_view levelName);
void SetRegionUnlock(engine::ISettings& store, std::string_view levelName, int32_t value);

// Box and ticket counts; a number outside the enumeration reads 0 and is never written.
int32_t GetCurrencyCount(const engine::ISettings& store, CurrencyType type);
void SetCurrencyCount(engine::ISettings& store, CurrencyType type, int32_t count);
int32_t AddCurrencyCount(engine::ISettings& store, CurrencyType type, int32_t amount);

// Quest progress and claim flags.
int32_t GetQuestGoal(const engine::ISettings& store, std::string_view questName);
void SetQuestGoal(engine::ISettings& store, std::string_view questName, int32_t count);
int32_t AddQuestGoal(engine::ISettings& store, std::string_view questName, int32_t amount = 1);
// Claimed: paid or owed.
bool IsQuestClaimed(const engine::ISettings& store, std::string_view questName);
void SetQuestClaimed(engine::ISettings& store, std::string_view questName, bool claimed);
int32_t GetQuestClaim(const engine::ISettings& store, std::string_view questName);
void SetQuestClaim(engine::ISettings& store, std::string_view questName, int32_t state);

}  // namespace settings

}  // namespace kemet
