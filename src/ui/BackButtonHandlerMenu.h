#pragma once
// The platform's back key in the menu: each press closes the first open panel of a fixed order, one
// per press, silently. It never leaves the app.
#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace kemet {

class CampaignManager;
class MenuManager;
class ShopManager;

class BackButtonHandlerMenu : public engine::Component {
  public:
    MenuManager* menuManager = nullptr;
    ShopManager* shopManager = nullptr;
    CampaignManager* campaignManager = nullptr;
    // The settings panel's reset question sits over the settings panel and goes first.
    engine::Object* resetConfirmPanel = nullptr;
    // The question before a saved game is lost sits over the campaign and challenge panels; the back
    // key keeps the save.
    engine::Object* saveLossPanel = nullptr;

    void Update(float dt) override;
    // Closes the first open panel; false when none was open.
    bool CloseFirstOpen();
};

}  // namespace kemet
