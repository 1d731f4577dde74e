#pragma once
// The look of the challenge's start button: lit while the player owns a ticket, dull without one.
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}

namespace kemet {

class UserManager;

class TicketChallengeAnimation : public engine::Component {
  public:
    engine::SpritePtr activeButton;
    engine::SpritePtr inactiveButton;
    engine::Image* image = nullptr;  // the button's own image; found on the object when null
    UserManager* userManager = nullptr;

    void Start() override;
    void Update(float dt) override;
};

// Tickets given once, on the first start of the menu, so a new player can try the weekly challenge.
// Stored under "welcomeTickets", so a later start (or a reinstall keeping the settings) gives none.
void GiveWelcomeTickets(UserManager& user, int32_t count);

}  // namespace kemet
