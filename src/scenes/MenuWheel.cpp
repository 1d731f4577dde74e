#include "scenes/MenuWheel.h"

#include "meta/SpinWheel.h"
#include "meta/WheelPrize.h"
#include "quests/QuestManager.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "scenes/WheelBuild.h"
#include "scores/UserManager.h"
#include "ui/MenuManager.h"
#include "ui/WeeklyPrize.h"

namespace kemet {

void BuildMenuWheel(MenuBuild& b) {
    QuestManager* quests = b.menu->questManager;
    if (!quests) return;
    const engine::LayoutEntry& look = b.Layout("quests")["wheelPanel"];
    engine::Object* layer = b.Overlay(look);
    b.kit.MakeLabel(layer, look["WheelTitle"]);
    // On an object of its own: the wheel is hidden, and its start must run at every menu start.
    auto* prize = b.e.CreateObject("WeeklyPrize", b.canvas)->AddComponent<WeeklyPrize>();
    prize->questManager = quests;
    SpinWheel* wheel = BuildSpinWheel(b.e, layer, WheelLayoutOf(look), b.content.shop.menuWheel, b.sprites,
                                      b.sounds, [quests] { quests->CloseWheel(); });
    // Paid the moment it is granted: a game ended after this spin owes nothing more.
    wheel->onResolved = [prize] { prize->MarkPaid(); };
    // The prize flies into the wallet, built after every panel, once the disc has stopped.
    WheelPrize* won = AddWheelPrize(wheel, layer, b.kit, look);
    engine::Engine* e = &b.e;
    won->counterOf = [e](Reward reward) -> engine::Object* {
        if (reward == Reward::Scarab) return e->Find("scarabCountTextIcon");
        if (reward == Reward::Ticket) return e->Find("ticketCountTextIcon");
        return nullptr;
    };
    UserManager* user = b.user;
    won->onArrived = [user](Reward) {
        if (user) user->UpdateScarabCount();
    };
    quests->wheelObject = layer;
}

}  // namespace kemet
