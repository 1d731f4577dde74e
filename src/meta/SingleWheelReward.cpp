/*
 * Pays a wheel sector's prize into the stored settings, to a box count or to the scarab balance,
 * and logs a warning when it cannot.
 */
#include "meta/SingleWheelReward.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "model/SettingsKeys.h"

namespace kemet {

void SingleWheelReward::Resolve() {
    engine::Log::Info("Resolved as " + std::string(RewardName(reward)));
    engine::ISettings* store = engine().services.settings;
    if (!store) {
        engine::Log::Warning("SingleWheelReward: no stored settings, the prize is not kept");
        return;
    }
    // Boxes are tried first; a prize that is neither a box nor scarabs changes no count.
    if (std::optional<CurrencyType> box = RewardBox(reward))
        settings::AddCurrencyCount(*store, *box, quantity);
    else if (reward == Reward::Scarab)
        settings::Add(*store, settings::scarabCount, quantity);
    else
        engine::Log::Warning("SingleWheelReward: prize " + std::to_string(static_cast<int32_t>(reward)) +
                             " is no kind of prize");
}

}  // namespace kemet
