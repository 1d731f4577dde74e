#pragma once
// One item of the shop that opens the detail panel with its name, description, icon and buy button.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace kemet {

class BuyBox;
class ItemsManager;

class ItemDetail : public engine::Component {
  public:
    ItemsManager* manager = nullptr;
    engine::SpritePtr itemIcon;
    std::string itemName;         // localization key
    std::string itemDescription;  // a localization key, or for a start-counter box its text as shown
    BuyBox* buyItem = nullptr;    // the detail panel's buy button buys through this one
    bool isResource = false;      // a box that adds to a starting counter
    bool bigIcon = false;

    void DisplayItem();
    // The description as the panel shows it.
    std::string DescriptionText() const;

  private:
    std::string Localize(const std::string& key) const;
};

}  // namespace kemet
