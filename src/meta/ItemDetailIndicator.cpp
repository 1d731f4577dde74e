/*
 * Compares the scarab balance with currentCost each fixed step; a balance equal to the price
 * counts as enough.
 */
#include "meta/ItemDetailIndicator.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "meta/ShopManager.h"

namespace kemet {

void ItemDetailIndicator::FixedUpdate() {
    auto* image = gameObject->GetComponent<engine::Image>();
    if (!image || !shopManager) return;
    image->sprite = shopManager->Scarabs() < currentCost ? inactiveButton : activeButton;
}

}  // namespace kemet
