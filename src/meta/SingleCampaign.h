#pragma once
// One region's button on the campaign map: its look (selected, available, not yet available, and the
// manager's looks for a region not owned), whether it can be clicked, and its marker on the map.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Button;
class Image;
class Object;
}  // namespace engine

namespace kemet {

class CampaignManager;
class LevelTemplate;

class SingleCampaign : public engine::Component {
  public:
    engine::SpritePtr focusCampaign;         // selected and owned
    engine::SpritePtr availableCampaign;     // available
    engine::SpritePtr notAvailableCampaign;  // predecessor not won yet
    engine::Image* buttonImage = nullptr;
    engine::Button* button = nullptr;  // clickable exactly when isUnlocked
    LevelTemplate* campaignTemplate = nullptr;
    LevelTemplate* previousCampaignTemplate = nullptr;  // null: available from content alone
    engine::Object* mapIcon = nullptr;
    bool isUnlocked = false;  // content data, then true once the predecessor has a result
    bool isBought = false;    // content data, then true once the purchase key is 1
    int32_t unlockCost = 0;
    // The content's values, which the campaign reset returns to.
    bool contentUnlocked = false;
    bool contentBought = false;
    CampaignManager* manager = nullptr;  // wired by the scene

    // The button's click.
    void SelectCampaign();
    // Availability and ownership from the stored results and purchases; the look to match.
    void UnselectCampaign();

  private:
    void Show(const engine::SpritePtr& look);
};

}  // namespace kemet
