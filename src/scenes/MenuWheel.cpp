#include "scenes/MenuWheel.h"

#include "meta/SpinWheel.h"
#include "quests/QuestManager.h"
#include "scenes/GameContent.h"
#include "scenes/MenuBuild.h"
#include "scenes/WheelBuild.h"
#include "ui/MenuManager.h"
#include "ui/WeeklyPrize.h"

namespace kemet {

using namespace menu_look;

void BuildMenuWheel(MenuBuild& b) {
    QuestManager* quests = b.menu->questManager;
    if (!quests) return;
    engine::Object* layer = b.Overlay("wheelPanel", {0, 20}, {500, 700});
    ui::MakeLabel(layer, "WheelTitle", {0, -290}, {440, 56}, b.Text("wheel.title"), 40, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    // On an object of its own: the wheel is hidden, and its start must run at every menu start.
    auto* prize = b.e.CreateObject("WeeklyPrize", b.canvas)->AddComponent<WeeklyPrize>();
    prize->questManager = quests;
    WheelLayout layout;
    layout.centre = {0, -30};
    layout.discSize = 336;
    layout.buttonY = 250;
    SpinWheel* wheel = BuildSpinWheel(b.e, layer, layout, b.content.shop.menuWheel, b.sprites, b.sounds,
                                      [quests] { quests->CloseWheel(); });
    // Paid the moment it is granted: a game ended after this spin owes nothing more.
    wheel->onResolved = [prize] { prize->MarkPaid(); };
    quests->wheelObject = layer;
}

}  // namespace kemet
