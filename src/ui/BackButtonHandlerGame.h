#pragma once
// Closes one panel per press of the platform's back key.
#include "engine/core/Component.h"

namespace kemet {

class InGameMenu;

class BackButtonHandlerGame : public engine::Component {
  public:
    InGameMenu* inGameMenu = nullptr;
    void Update(float dt) override;
};

}  // namespace kemet
