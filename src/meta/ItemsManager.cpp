/*
 * Fills the shop's one shared detail panel for the item being shown and ties its buy button to
 * that item's box. The price label, the owned count and the cost behind the button's look are all
 * read from the same box, so they agree. Each widget is optional and skipped when null.
 */
#include "meta/ItemsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "meta/BuyBox.h"
#include "meta/ItemDetailIndicator.h"
#include "meta/ShopManager.h"
#include "sound/SoundManager.h"

namespace kemet {

std::string ItemsManager::Localize(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

void ItemsManager::DisplayItemDetail(const std::string& itemName, const std::string& itemDescription,
                                     const engine::SpritePtr& itemIcon, BuyBox* itemBuy, bool bigItem) {
    if (detailPanel) detailPanel->SetActive(true);
    if (soundManager && clickSound) soundManager->Play(clickSound);
    if (itemNameText) itemNameText->text = itemName;
    if (itemDescriptionText) itemDescriptionText->text = itemDescription;
    if (itemPriceText && itemBuy)
        itemPriceText->text =
            Localize("shop.buyFor") + " " + std::to_string(itemBuy->boxCost) + " <sprite name=\"scarab\">";
    UpdateCount(itemBuy);
    if (iconImage) {
        iconImage->sprite = itemIcon;
        iconImage->size = bigItem ? bigIconSize : iconSize;
    }
    if (buyButton) {
        // Replaced, not added: after another item was shown, a press buys this item only.
        buyButton->RemoveAllListeners();
        if (itemBuy) {
            // The purchase is added ahead of the recount, which has to read the stored count after
            // it has grown. Both listeners hold the raw box pointer, so the box must live as long
            // as they stay on the button.
            buyButton->AddListener([itemBuy] { itemBuy->BuySingleBox(); });
            buyButton->AddListener([this, itemBuy] { UpdateCount(itemBuy); });
        }
    }
    // The indicator judges the button's look by this cost, so it has to change along with the
    // item.
    if (itemDetailIndicator && itemBuy) itemDetailIndicator->currentCost = itemBuy->boxCost;
}

void ItemsManager::UpdateCount(const BuyBox* itemBuy) {
    if (itemCountText && itemBuy && shopManager)
        itemCountText->text = std::to_string(shopManager->OwnedCount(itemBuy->currency));
}

}  // namespace kemet
