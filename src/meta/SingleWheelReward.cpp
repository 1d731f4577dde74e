/*
 * Grants one sector's prize by raising a stored count. All refusals come before the write, so a
 * false result leaves the store as it was.
 */
#include "meta/SingleWheelReward.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "model/SettingsKeys.h"

namespace kemet {

bool SingleWheelReward::Resolve() {
    engine::Log::Info("Resolved as " + std::string(RewardName(reward)));
    engine::ISettings* store = engine().services.settings;
    if (!store) {
        engine::Log::Warning("SingleWheelReward: no stored settings, the prize is not kept");
        return false;
    }
    const std::optional<CurrencyType> box = RewardBox(reward);
    // RewardBox gives none for scarabs and for unknown numbers alike; without the second test an
    // unknown prize would be paid as scarabs.
    if (!box && reward != Reward::Scarab) {
        engine::Log::Warning("SingleWheelReward: prize " + std::to_string(static_cast<int32_t>(reward)) +
                             " is no kind of prize");
        return false;
    }
    const int32_t count =
        box ? settings::GetCurrencyCount(*store, *box) : settings::Get(*store, settings::scarabCount);
    // Summed in 64 bits, as a 32-bit sum could overflow before the comparison: 2147483640 plus 7
    // just fits, plus 10 is refused.
    if (static_cast<int64_t>(count) + quantity > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("SingleWheelReward: the prize would take the count of " +
                             std::string(RewardName(reward)) + " past the largest number, it is not granted");
        return false;
    }
    if (box)
        settings::AddCurrencyCount(*store, *box, quantity);
    else
        settings::Add(*store, settings::scarabCount, quantity);
    return true;
}

}  // namespace kemet
