/*
 * Carries typed settings keys to a store that is addressed by plain strings. Helpers for regions,
 * currencies and quests build the key text, wrap it in an IntKey with a default, and end in the
 * same Get, Set and Add overloads that the fixed keys use. Ranges act when a value is read by the
 * int Get and when Add writes its sum; Set stores what it is given. An IntKey holds only a view of
 * its text, so the string behind it must outlive the call.
 */
#include "model/SettingsKeys.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"

namespace kemet::settings {

namespace {

std::string Joined(std::string_view stem, std::string_view suffix) {
    std::string key;
    key.reserve(stem.size() + suffix.size());
    key.append(stem);
    key.append(suffix);
    return key;
}

}  // namespace

std::string RegionResultKey(std::string_view levelName) {
    return std::string(levelName);
}

std::string RegionUnlockKey(std::string_view levelName) {
    return Joined(levelName, "unlock");
}

std::string CurrencyKey(CurrencyType type) {
    return std::string(CurrencyTypeName(type));
}

std::string QuestGoalKey(std::string_view questName) {
    return Joined(questName, "_goal");
}

std::string QuestClaimKey(std::string_view questName) {
    return Joined(questName, "_claim");
}

// Clamps on reading and leaves the stored value as it is, so a bad number stays in the store until
// something writes the key. A quest claim flag stored as 5, with the range 0..2, reads as 2; one
// stored as -1 reads as 0.
int32_t Get(const engine::ISettings& store, IntKey key) {
    const int32_t stored = store.GetInt(std::string(key.key), key.def);
    if (stored >= key.min && stored <= key.max) return stored;
    const int32_t value = stored < key.min ? key.min : key.max;
    // Read every frame by some: one warning for each value met, not one a read.
    static std::set<std::string> told;
    // The set remembers "key=value" texts for the life of the process, and insert reports true
    // only for a new one. The same key with a second bad value is therefore told again.
    if (told.insert(std::string(key.key) + "=" + std::to_string(stored)).second)
        engine::Log::Warning("Stored setting \"" + std::string(key.key) + "\" holds " +
                             std::to_string(stored) + ", outside " + std::to_string(key.min) + ".." +
                             std::to_string(key.max) + "; read as " + std::to_string(value));
    return value;
}

float Get(const engine::ISettings& store, FloatKey key) {
    return store.GetFloat(std::string(key.key), key.def);
}

std::string Get(const engine::ISettings& store, StringKey key) {
    return store.GetString(std::string(key.key), std::string(key.def));
}

// Writes without looking at the key's range, which is why the setters below can build an IntKey
// without one. A number outside the range is stored as given and only bent when it is read.
void Set(engine::ISettings& store, IntKey key, int32_t value) {
    store.SetInt(std::string(key.key), value);
}

void Set(engine::ISettings& store, FloatKey key, float value) {
    store.SetFloat(std::string(key.key), value);
}

void Set(engine::ISettings& store, StringKey key, std::string_view value) {
    store.SetString(std::string(key.key), value);
}

// Starts from the clamped reading, not the raw number: with a floor of 0, a stored -50 plus 10
// gives 10. Taking 5 from 3 gives -2, which is written as 0, so the change can be smaller than the
// amount asked for.
int32_t Add(engine::ISettings& store, IntKey key, int32_t amount) {
    // Held at the key's ends: a counter raised past the largest int must not wrap round.
    const int64_t sum = static_cast<int64_t>(Get(store, key)) + amount;
    const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(sum, key.min, key.max));
    Set(store, key, value);
    return value;
}

bool Has(const engine::ISettings& store, std::string_view key) {
    return store.HasKey(std::string(key));
}

void Remove(engine::ISettings& store, std::string_view key) {
    store.DeleteKey(std::string(key));
}

// The view returned points at the text the key itself refers to; nothing is copied, so it lives as
// long as that text.
std::string_view KeyOf(const AnyKey& key) {
    return std::visit([](const auto& k) { return k.key; }, key);
}

SettingType TypeOf(const AnyKey& key) {
    // The index follows the order of the alternatives in AnyKey: IntKey 0, FloatKey 1, StringKey
    // 2. Reordering the variant without this switch would report wrong types.
    switch (key.index()) {
        case 0:
            return SettingType::Int;
        case 1:
            return SettingType::Float;
        default:
            return SettingType::String;
    }
}

float GetVolumeForMute(const engine::ISettings& store, FloatKey volume) {
    // Same stored key, other default: a missing musicVolume reads as 1.0 here and 0.35 through the
    // plain Get, while a stored 0.2 reads as 0.2 through both.
    return Get(store, FloatKey{volume.key, kVolumeDefaultForMute});
}

int32_t GetRegionResult(const engine::ISettings& store, std::string_view levelName) {
    // Kept in a named string because the IntKey below only views it; the helpers that follow do
    // the same.
    const std::string key = RegionResultKey(levelName);
    return Get(store, IntKey{key, kRegionResultDefault, 0, kNoLimit});
}

// Differs from GetRegionResult only when nothing is stored: 9999 here against 0 there. A stored
// 1234 comes back as 1234 from both.
int32_t GetRegionResultForVictory(const engine::ISettings& store, std::string_view levelName) {
    const std::string key = RegionResultKey(levelName);
    return Get(store, IntKey{key, kRegionResultDefaultForVictory, 0, kNoLimit});
}

void SetRegionResult(engine::ISettings& store, std::string_view levelName, int32_t result) {
    const std::string key = RegionResultKey(levelName);
    Set(store, IntKey{key, kRegionResultDefault}, result);
}

void RemoveRegionResult(engine::ISettings& store, std::string_view levelName) {
    Remove(store, RegionResultKey(levelName));
}

bool IsRegionBought(const engine::ISettings& store, std::string_view levelName) {
    const std::string key = RegionUnlockKey(levelName);
    // No range is given on purpose of the comparison: a stored 7 comes back as 7 and does not
    // count as bought. With a range of 0..1 it would be clamped to 1 and would.
    return Get(store, IntKey{key, kRegionUnlockDefault}) == kRegionBought;
}

void SetRegionUnlock(engine::ISettings& store, std::string_view levelName, int32_t value) {
    const std::string key = RegionUnlockKey(levelName);
    Set(store, IntKey{key, kRegionUnlockDefault}, value);
}

int32_t GetCurrencyCount(const engine::ISettings& store, CurrencyType type) {
    const std::string key = CurrencyKey(type);
    if (key.empty()) return kCurrencyCountDefault;
    return Get(store, IntKey{key, kCurrencyCountDefault, 0, kNoLimit});
}

namespace {

// The key a count of that currency is written under; empty, and said in the log, for a number that is
// no currency.
std::string WritableCurrencyKey(CurrencyType type) {
    // Writers come through here so that a bad currency number is logged; GetCurrencyCount makes
    // the same empty check but stays silent.
    std::string key = CurrencyKey(type);
    if (key.empty())
        engine::Log::Error("No stored count for currency number " +
                           std::to_string(static_cast<int32_t>(type)));
    return key;
}

}  // namespace

void SetCurrencyCount(engine::ISettings& store, CurrencyType type, int32_t count) {
    const std::string key = WritableCurrencyKey(type);
    if (!key.empty()) Set(store, IntKey{key, kCurrencyCountDefault}, count);
}

int32_t AddCurrencyCount(engine::ISettings& store, CurrencyType type, int32_t amount) {
    const std::string key = WritableCurrencyKey(type);
    if (key.empty()) return kCurrencyCountDefault;
    return Add(store, IntKey{key, kCurrencyCountDefault, 0, kNoLimit}, amount);
}

int32_t GetQuestGoal(const engine::ISettings& store, std::string_view questName) {
    const std::string key = QuestGoalKey(questName);
    return Get(store, IntKey{key, kQuestGoalDefault, 0, kNoLimit});
}

void SetQuestGoal(engine::ISettings& store, std::string_view questName, int32_t count) {
    const std::string key = QuestGoalKey(questName);
    Set(store, IntKey{key, kQuestGoalDefault}, count);
}

int32_t AddQuestGoal(engine::ISettings& store, std::string_view questName, int32_t amount) {
    const std::string key = QuestGoalKey(questName);
    return Add(store, IntKey{key, kQuestGoalDefault, 0, kNoLimit}, amount);
}

bool IsQuestClaimed(const engine::ISettings& store, std::string_view questName) {
    // Tests against open rather than for paid, so a weekly quest whose prize is still owed counts
    // as claimed too.
    return GetQuestClaim(store, questName) != kQuestOpen;
}

int32_t GetQuestClaim(const engine::ISettings& store, std::string_view questName) {
    const std::string key = QuestClaimKey(questName);
    return Get(store, IntKey{key, kQuestClaimDefault, kQuestOpen, kQuestPrizeOwed});
}

void SetQuestClaim(engine::ISettings& store, std::string_view questName, int32_t state) {
    // The string built inside the call lives until the whole statement ends, which covers the view
    // in the IntKey.
    Set(store, IntKey{QuestClaimKey(questName), kQuestClaimDefault}, state);
}

// Can write only open or paid. Passing true over a flag of 2 turns an owed prize into a paid one;
// the owed state is written through SetQuestClaim.
void SetQuestClaimed(engine::ISettings& store, std::string_view questName, bool claimed) {
    const std::string key = QuestClaimKey(questName);
    Set(store, IntKey{key, kQuestClaimDefault}, claimed ? 1 : 0);
}

}  // namespace kemet::settings
