/*
 * Picks the buy button's sprite anew on each update, so a changed balance or price shows without a
 * notification; missing settings count as 0 scarabs.
 */
#include "meta/UnlockCampaign.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"

namespace kemet {

void UnlockCampaign::Update(float) {
    if (!buyButton) return;
    const engine::ISettings* store = engine().services.settings;
    const int32_t scarabs = store ? settings::Get(*store, settings::scarabCount) : 0;
    buyButton->sprite = unlockCost < scarabs ? activeBuyButton : inactiveBuyButton;
}

}  // namespace kemet
