#pragma once
// The shop's detail panel: one item's name, description, price and owned count, its icon, and a buy
// button that buys that item only (its listeners are replaced each time the panel opens).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"

namespace engine {
class Button;
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
class BuyBox;
class ItemDetailIndicator;
class ShopManager;

class ItemsManager : public engine::Component {
  public:
    ItemDetailIndicator* itemDetailIndicator = nullptr;
    engine::Label* itemNameText = nullptr;
    engine::Label* itemDescriptionText = nullptr;
    engine::Label* itemPriceText = nullptr;
    engine::Label* itemCountText = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Object* detailPanel = nullptr;
    engine::AudioClipPtr clickSound;

    // Wired by the scene: the owned counts, and the icon's two sizes in canvas units.
    ShopManager* shopManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;
    engine::Vec2 bigIconSize{144, 120};
    engine::Vec2 iconSize{108, 108};

    void DisplayItemDetail(const std::string& itemName, const std::string& itemDescription,
                           const engine::SpritePtr& itemIcon, BuyBox* itemBuy, bool bigItem);
    void UpdateCount(const BuyBox* itemBuy);

  private:
    std::string Localize(const std::string& key) const;
};

}  // namespace kemet
