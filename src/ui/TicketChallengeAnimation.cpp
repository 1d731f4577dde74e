/*
 * Polls the ticket count on every update and swaps the button's sprite to match; without a user
 * manager the inactive one is shown.
 */
#include "ui/TicketChallengeAnimation.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "scores/UserManager.h"

namespace kemet {

void TicketChallengeAnimation::Update(float) {
    auto* image = gameObject->GetComponent<engine::Image>();
    if (!image) return;
    const bool ticket = userManager && userManager->LoadResourceCount(CurrencyType::ticket) >= 1;
    image->sprite = ticket ? activeButton : inactiveButton;
}

}  // namespace kemet
