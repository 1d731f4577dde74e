#include "challenge/TicketChallengeAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "scores/UserManager.h"

namespace kemet {

void TicketChallengeAnimation::Start() {
    if (!image) image = gameObject->GetComponent<engine::Image>();
}

void TicketChallengeAnimation::Update(float) {
    if (!image) return;
    const bool owned = userManager && userManager->LoadResourceCount(CurrencyType::ticket) > 0;
    const engine::SpritePtr& look = owned ? activeButton : inactiveButton;
    // Assigned only on a change: the frame need not be drawn again otherwise.
    if (image->sprite != look) image->sprite = look;
}

void GiveWelcomeTickets(UserManager& user, int32_t count) {
    engine::ISettings* store = user.engine().services.settings;
    if (!store || count <= 0 || settings::Get(*store, settings::welcomeTickets) != 0) return;
    // The tickets and the mark that they were given, together: never twice, never lost.
    engine::SettingsTransaction give(store, "give the welcome tickets");
    if (!give.ok() || !user.AddResource(CurrencyType::ticket, count)) return;
    settings::Set(*store, settings::welcomeTickets, 1);
    if (!give.Commit()) return;
    engine::Log::Info("Welcome tickets given: " + std::to_string(count));
    user.UpdateScarabCount();
}

}  // namespace kemet
