#pragma once
// The platform's back key in the game scene: each press closes the topmost open thing, one per press:
// the spin panel or the encyclopedia over the pause panel, then the pause panel (time runs again), then
// the HUD's build list, tile description and risk detail; with none open it leaves the selected tile.
#include <vector>

#include "engine/core/Component.h"

namespace kemet {

class DisasterManipulator;
class GameManager;
class InGameMenu;
class UIManager;

class BackButtonHandlerGame : public engine::Component {
  public:
    InGameMenu* inGameMenu = nullptr;
    // Wired by the scene; any may be absent. The game's selection is what a last press leaves.
    UIManager* hud = nullptr;
    GameManager* game = nullptr;
    std::vector<DisasterManipulator*> gauges;

    void Update(float dt) override;

  private:
    // Closes the topmost open thing; false when nothing was open.
    bool CloseTopmost();
};

}  // namespace kemet
