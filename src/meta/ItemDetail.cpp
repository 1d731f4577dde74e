/*
 * Resolves one shop item's keys to display text and hands it, with the icon and buy box, to the
 * panel's manager.
 */
#include "meta/ItemDetail.h"

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "meta/ItemsManager.h"

namespace kemet {

std::string ItemDetail::Localize(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

std::string ItemDetail::DescriptionText() const {
    // Looking up the start-counter text as a key would be wrong, so only its suffix is localized.
    return isResource ? itemDescription + " " + Localize("shop.atStart") : Localize(itemDescription);
}

void ItemDetail::DisplayItem() {
    if (manager)
        manager->DisplayItemDetail(Localize(itemName), DescriptionText(), itemIcon, buyItem, bigIcon);
}

}  // namespace kemet
