#pragma once
// The look of the weekly challenge's start button: active while the player owns a ticket to pay the
// entry with, inactive otherwise.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace kemet {

class UserManager;

class TicketChallengeAnimation : public engine::Component {
  public:
    engine::SpritePtr activeButton, inactiveButton;

    // Wired by the scene.
    UserManager* userManager = nullptr;

    void Update(float dt) override;
};

}  // namespace kemet
