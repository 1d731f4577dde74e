/*
 * Sells one box inside a settings transaction and keeps the button's sprite in step with the
 * scarab count. What the player cannot have is refused with sound and shake; a missing manager or
 * a failed save only returns false.
 */
#include "meta/BuyBox.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "meta/RefusalShake.h"
#include "meta/ShopManager.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

void BuyBox::Refuse() {
    if (soundManager && noSound) soundManager->Play(noSound);
    RefusalShake(engine().tweens(), buttonImage ? buttonImage->gameObject : nullptr);
    RefusalShake(engine().tweens(), sharedButton);
}

bool BuyBox::BuySingleBox() {
    if (!shopManager) return false;
    // The exact price is enough: at a cost of 50, 49 scarabs are refused and 50 go on.
    if (shopManager->Scarabs() < boxCost) {
        Refuse();
        return false;
    }
    // Before any scarab is taken: a box that cannot be added must not cost anything.
    if (shopManager->OwnedCount(currency) == std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("BuyBox: no more " + std::string(CurrencyTypeName(currency)) +
                             " boxes can be kept, nothing is charged");
        Refuse();
        return false;
    }
    UserManager* user = shopManager->userManager;
    if (!user) return false;
    // The price and the box together, or neither.
    engine::SettingsTransaction buy(engine().services.settings,
                                    "buy a " + std::string(CurrencyTypeName(currency)) + " box");
    if (!buy.ok()) return false;
    // The order matters, as || stops at the first failure: no box is added unless the price was
    // saved, and Commit runs only after both.
    if (!user->SaveScarabCount(-boxCost) || !shopManager->BuyBox(currency) || !buy.Commit()) {
        engine::Log::Warning("BuyBox: the purchase could not be kept, nothing is charged");
        buy.Rollback();
        // Refreshed after the rollback, so that the counts come from the restored settings.
        shopManager->UpdateBoxCounts();
        user->UpdateScarabCount();
        return false;
    }
    return true;
}

void BuyBox::FixedUpdate() {
    if (isItemDetail || !buttonImage || !shopManager) return;
    // The same comparison as in BuySingleBox, repeated each fixed step so that the sprite follows
    // scarabs gained or spent elsewhere.
    buttonImage->sprite = shopManager->Scarabs() < boxCost ? inactiveButton : activeButton;
}

}  // namespace kemet
