/*
 * Builds the prize wheel, either bare in a given parent or as the spin panel's version with its
 * own counters, and wires the callbacks between them. The disc and the spin button come before the
 * sectors, because a sector hangs on the disc but enters itself in the rewardList of the SpinWheel
 * component on that button. Spin and claim share one place, so the claim button starts at scale
 * zero and cannot be pressed. The panel version then attaches the prize display through onStopped
 * and onReady, and a prize's arrival refreshes the counters.
 */
#include "scenes/WheelBuild.h"

#include <cmath>
#include <string>

#include "engine/services/Settings.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutKit.h"
#include "meta/SingleWheelReward.h"
#include "meta/SpinWheel.h"
#include "meta/WheelPrize.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "scenes/UiKit.h"
#include "sound/SoundBank.h"
#include "ui/InGameMenu.h"

namespace kemet {

namespace {

constexpr float kPi = 3.14159265358979f;

// What a sector says under its icon: a number of scarabs, or how many boxes.
std::string QuantityText(const WheelSectorRecord& s) {
    // A quantity of 50 scarabs reads "50"; a quantity of 2 of another reward reads "x2".
    return s.reward == Reward::Scarab ? std::to_string(s.quantity) : "x" + std::to_string(s.quantity);
}

// A sector's icon sits where the wheel angle `degree` brings it under the pointer: at -degree from the
// top (angles count counter-clockwise), turned the same way so it stands upright there.
void BuildSector(engine::Object* disc, const WheelSectorRecord& record, float discSize,
                 const engine::SpriteLibrary& sprites, SpinWheel* wheel) {
    const float radius = discSize * 0.3f;
    const float a = record.degree * kPi / 180;
    // y grows downward, so the minus puts degree 0 at the top. On a disc of 480 the radius is 144:
    // degree 0 gives {0, -144}, and degree 90 gives {144, 0}, the right side, which a quarter turn
    // counter-clockwise brings to the top.
    const engine::Vec2 at{radius * std::sin(a), -radius * std::cos(a)};
    const float icon = discSize / 7;
    engine::Object* sector = disc->engine().CreateObject("Sector", disc);
    sector->transform.localPosition = {at.x, at.y, 0};
    sector->transform.rotationZ = -record.degree;
    ui::MakeImage(sector, "SectorIcon", {0, -icon * 0.2f}, {icon, icon}, engine::Color::White(),
                  sprites.Get(record.icon));
    // As high as the pixel font's line at its size (its line leaves room above the letters).
    ui::MakeLabel(sector, "SectorQuantity", {0, icon * 0.62f}, {icon * 1.6f, icon * 0.62f},
                  QuantityText(record), icon * 0.4f, engine::Color::Hex(0x2a170c),
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    auto* reward = sector->AddComponent<SingleWheelReward>();
    reward->reward = record.reward;
    reward->quantity = record.quantity;
    reward->degree = record.degree;
    reward->icon = record.icon;
    reward->iconSprite = sprites.Get(record.icon);
    // The list keeps the order of the sector records, and each entry carries its prize together
    // with the angle that its icon was placed by.
    wheel->rewardList.push_back(reward);
}

// The spin and the claim button, in one place under the wheel.
engine::Button* WheelButton(engine::Engine& e, engine::Object* parent, const char* name,
                            const WheelLayout& layout, const engine::TextLook& caption,
                            engine::SpritePtr sprite) {
    // A caption without a size of its own takes 45 percent of the button's height: 72 high gives
    // 32.4.
    const float size = caption.size > 0 ? caption.size : layout.buttonSize.y * 0.45f;
    engine::Button* b = ui::MakeButton(parent, name, {layout.buttonX, layout.buttonY}, layout.buttonSize,
                                       ui::Text(e, caption.key), std::move(sprite), size);
    // MakeButton gives its caption a fixed dark colour, so the layout's colour is set afterwards.
    // This relies on the label's object being named "Text".
    b->gameObject->FindChild("Text")->GetComponent<engine::Label>()->style.color = caption.color;
    return b;
}

}  // namespace

SpinWheel* BuildSpinWheel(engine::Engine& e, engine::Object* parent, const WheelLayout& layout,
                          const std::vector<WheelSectorRecord>& sectors, const engine::SpriteLibrary& sprites,
                          const SoundBank& sounds, std::function<void()> onClaim) {
    engine::Object* disc =
        ui::MakeImage(parent, "WheelDisc", layout.centre, {layout.discSize, layout.discSize},
                      engine::Color::White(), sprites.Get(layout.disc))
            ->gameObject;
    // The pointer's tip reaches over the rim into the sector under it.
    const float pixel = layout.discSize / 48;
    const float pointer = pixel * 0.6f;
    // The tip lies 3 of the disc's 48 pixels below its top edge, and the image is centred half its
    // height above the tip. With a disc of 480 centred at y 0, pixel is 10 and pointer is 6: the
    // edge is at -240, the tip at -210, and the 84 high image is centred at -252.
    const float tip = layout.centre.y - layout.discSize / 2 + 3 * pixel;
    ui::MakeImage(parent, "WheelPointer", {layout.centre.x, tip - 7 * pointer}, {12 * pointer, 14 * pointer},
                  engine::Color::White(), sprites.Get(layout.pointer));

    engine::Button* spin =
        WheelButton(e, parent, "SpinWheel", layout, layout.spinCaption, sprites.Get(layout.spin));
    auto* wheel = spin->gameObject->AddComponent<SpinWheel>();
    wheel->wheel = disc;
    for (const WheelSectorRecord& record : sectors)
        BuildSector(disc, record, layout.discSize, sprites, wheel);
    wheel->clickSound = sounds.Get("click");
    wheel->spinSound = sounds.Get("spin");
    wheel->winSound = sounds.Get("win");
    spin->AddListener([wheel] { wheel->Spin(); });

    engine::Button* claim =
        WheelButton(e, parent, "ClaimWheel", layout, layout.claimCaption, sprites.Get(layout.claim));
    claim->gameObject->transform.localScale = {0, 0, 0};
    claim->interactable = false;
    claim->disabledColor = claim->normalColor;  // it only grows in once it can be pressed
    wheel->claimButton = claim;
    // The listener owns onClaim, and an empty one is skipped. The caller's step runs first, so in
    // the spin panel the menu is told to close before the wheel is made ready again.
    claim->AddListener([wheel, onClaim = std::move(onClaim)] {
        if (onClaim) onClaim();
        wheel->Ready();
    });
    return wheel;
}

WheelLayout WheelLayoutOf(const engine::LayoutEntry& wheel) {
    WheelLayout layout;
    const engine::LayoutEntry& disc = wheel["WheelDisc"];
    const engine::LayoutEntry& spin = wheel["SpinWheel"];
    layout.centre = disc.at;
    // The disc is drawn as a square, so the height in its entry has no effect.
    layout.discSize = disc.Size().x;
    // Both buttons take their place and size from the spin entry; the claim entry supplies only a
    // sprite and a caption.
    layout.buttonX = spin.at.x;
    layout.buttonY = spin.at.y;
    layout.buttonSize = spin.Size();
    layout.disc = disc.sprite;
    layout.pointer = wheel["WheelPointer"].sprite;
    layout.spin = spin.sprite;
    layout.claim = wheel["ClaimWheel"].sprite;
    layout.spinCaption = spin.text;
    layout.claimCaption = wheel["ClaimWheel"].text;
    return layout;
}

WheelPrize* AddWheelPrize(SpinWheel* wheel, engine::Object* panel, const engine::LayoutKit& kit,
                          const engine::LayoutEntry& look) {
    auto* prize = panel->AddComponent<WheelPrize>();
    prize->prizeText = kit.MakeLabel(panel, look["WheelPrizeText"]);
    prize->whereText = kit.MakeLabel(panel, look["WheelPrizeWhere"]);
    // Text that the layout may have put into the two labels is dropped, so they start out blank.
    prize->prizeText->text.clear();
    prize->whereText->text.clear();
    prize->flightParent = panel;
    // These assignments replace handlers set earlier on the wheel. They hold the prize by plain
    // pointer, so it has to live as long as the wheel can call them.
    wheel->onStopped = [prize](const SingleWheelReward& won) { prize->Show(won); };
    wheel->onReady = [prize] { prize->Hide(); };
    return prize;
}

namespace {

// The spin panel's scarabs and tickets, read from the stored counts.
struct SpinWallet {
    // Plain pointers to widgets that live in the panel. A copy of the struct refers to the same
    // widgets, which lets the listeners capture it by value.
    engine::Label* scarabs = nullptr;
    engine::Label* tickets = nullptr;
    engine::Object* scarabIcon = nullptr;
    engine::Object* ticketIcon = nullptr;

    void Show(const engine::ISettings* store) const {
        // Without a store the labels keep the text they have.
        if (!store) return;
        scarabs->text = std::to_string(settings::Get(*store, settings::scarabCount));
        tickets->text = std::to_string(settings::GetCurrencyCount(*store, CurrencyType::ticket));
    }
};

SpinWallet BuildSpinWallet(engine::Object* panel, const engine::LayoutKit& kit,
                           const engine::LayoutEntry& look) {
    engine::Object* bar = kit.MakeGroup(panel, look);
    SpinWallet wallet;
    // One name yields three entries: "scarabCountText" also reads "scarabCountTextBack" and
    // "scarabCountTextIcon". The number's label is returned and the icon's object goes out through
    // the pointer, so the caller gets both.
    auto counter = [&](const std::string& name, engine::Object** icon) {
        kit.MakeImage(bar, look[name + "Back"]);
        *icon = kit.MakeImage(bar, look[name + "Icon"])->gameObject;
        return kit.MakeLabel(bar, look[name]);
    };
    wallet.scarabs = counter("scarabCountText", &wallet.scarabIcon);
    wallet.tickets = counter("ticketCountText", &wallet.ticketIcon);
    return wallet;
}

}  // namespace

SpinWheel* BuildSpinPanelWheel(engine::Engine& e, InGameMenu* menu,
                               const std::vector<WheelSectorRecord>& sectors,
                               const engine::SpriteLibrary& sprites, const SoundBank& sounds,
                               const engine::LayoutEntry& panelLook) {
    // Without a spin panel, or a "Box" in it, nothing is built and the caller gets null. The menu
    // itself must not be null.
    engine::Object* box = menu->spinPanel ? menu->spinPanel->FindChild("Box") : nullptr;
    if (!box) return nullptr;
    const engine::LayoutEntry& boxLook = panelLook["Box"];
    SpinWheel* wheel = BuildSpinWheel(e, box, WheelLayoutOf(boxLook), sectors, sprites, sounds,
                                      [menu] { menu->CloseSpinPanel(); });
    wheel->onKept = [menu] { menu->SpinUsed(); };
    // A level shows neither scarabs nor tickets: the panel has its own, under its title, for the prize
    // to join.
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const SpinWallet wallet = BuildSpinWallet(box, kit, boxLook["SpinWallet"]);
    wallet.Show(e.services.settings);
    // The counts can change between two openings, so a press of the menu's spin button reads them
    // again. The wallet is copied into the listener; the engine is held by reference and must
    // outlive it.
    if (menu->spinButton) menu->spinButton->AddListener([wallet, &e] { wallet.Show(e.services.settings); });
    WheelPrize* prize = AddWheelPrize(wheel, box, kit, boxLook);
    // Only scarabs and tickets have a counter in this panel; other rewards get null.
    prize->counterOf = [wallet](Reward reward) -> engine::Object* {
        if (reward == Reward::Scarab) return wallet.scarabIcon;
        if (reward == Reward::Ticket) return wallet.ticketIcon;
        return nullptr;
    };
    // The stored counts are read again instead of adding the prize to the number shown, so the
    // labels follow the store.
    prize->onArrived = [wallet, &e](Reward) { wallet.Show(e.services.settings); };
    return wheel;
}

}  // namespace kemet
