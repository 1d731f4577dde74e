/*
 * Sells one box for scarabs through the shop manager, refusing with sound and shake when the
 * balance is short, and swaps the button's sprite to match the balance.
 */
#include "meta/BuyBox.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "meta/RefusalShake.h"
#include "meta/ShopManager.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

bool BuyBox::BuySingleBox() {
    if (!shopManager) return false;
    if (shopManager->Scarabs() < boxCost) {
        if (SoundManager::current && noSound) SoundManager::current->Play(noSound);
        RefusalShake(engine().tweens(), buttonImage ? buttonImage->gameObject : nullptr);
        RefusalShake(engine().tweens(), sharedButton);
        return false;
    }
    UserManager* user = shopManager->userManager;
    // Payment comes first, as a negative change to the count: if it cannot be saved, no box is
    // handed out.
    if (!user || !user->SaveScarabCount(-boxCost)) return false;
    return shopManager->BuyBox(currency);
}

void BuyBox::FixedUpdate() {
    if (isItemDetail || !buttonImage || !shopManager) return;
    buttonImage->sprite = shopManager->Scarabs() < boxCost ? inactiveButton : activeButton;
}

}  // namespace kemet
