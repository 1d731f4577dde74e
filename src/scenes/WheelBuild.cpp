#include "scenes/WheelBuild.h"

#include <cmath>
#include <string>

#include "meta/SingleWheelReward.h"
#include "meta/SpinWheel.h"
#include "scenes/UiKit.h"
#include "sound/SoundBank.h"
#include "ui/InGameMenu.h"

namespace kemet {

namespace {

constexpr float kPi = 3.14159265358979f;

// What a sector says under its icon: a number of scarabs, or how many boxes.
std::string QuantityText(const WheelSectorRecord& s) {
    return s.reward == Reward::Scarab ? std::to_string(s.quantity) : "x" + std::to_string(s.quantity);
}

// A sector's icon sits where the wheel angle `degree` brings it under the pointer: at -degree from the
// top (angles count counter-clockwise), turned the same way so it stands upright there.
void BuildSector(engine::Object* disc, const WheelSectorRecord& record, float discSize,
                 const engine::SpriteLibrary& sprites, SpinWheel* wheel) {
    const float radius = discSize * 0.3f;
    const float a = record.degree * kPi / 180;
    const engine::Vec2 at{radius * std::sin(a), -radius * std::cos(a)};
    const float icon = discSize / 7;
    engine::Object* sector = disc->engine().CreateObject("Sector", disc);
    sector->transform.localPosition = {at.x, at.y, 0};
    sector->transform.rotationZ = -record.degree;
    ui::MakeImage(sector, "SectorIcon", {0, -icon * 0.2f}, {icon, icon}, engine::Color::White(),
                  sprites.Get(record.icon));
    ui::MakeLabel(sector, "SectorQuantity", {0, icon * 0.62f}, {icon * 1.6f, icon * 0.5f},
                  QuantityText(record), icon * 0.4f, engine::Color::Hex(0x2a170c),
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    auto* reward = sector->AddComponent<SingleWheelReward>();
    reward->reward = record.reward;
    reward->quantity = record.quantity;
    reward->degree = record.degree;
    wheel->rewardList.push_back(reward);
}

}  // namespace

SpinWheel* BuildSpinWheel(engine::Engine& e, engine::Object* parent, const WheelLayout& layout,
                          const std::vector<WheelSectorRecord>& sectors, const engine::SpriteLibrary& sprites,
                          const SoundBank& sounds, std::function<void()> onClaim) {
    engine::Object* disc =
        ui::MakeImage(parent, "WheelDisc", layout.centre, {layout.discSize, layout.discSize},
                      engine::Color::White(), sprites.Get("wheel_disc"))
            ->gameObject;
    // The pointer's tip reaches over the rim into the sector under it.
    const float pixel = layout.discSize / 48;
    const float pointer = pixel * 0.6f;
    const float tip = layout.centre.y - layout.discSize / 2 + 3 * pixel;
    ui::MakeImage(parent, "WheelPointer", {layout.centre.x, tip - 7 * pointer}, {12 * pointer, 14 * pointer},
                  engine::Color::White(), sprites.Get("wheel_pointer"));

    engine::Button* spin =
        ui::MakeButton(parent, "SpinWheel", {layout.centre.x, layout.buttonY}, layout.buttonSize,
                       ui::Text(e, "wheel.spin"), sprites.Get("button"), layout.buttonSize.y * 0.45f);
    auto* wheel = spin->gameObject->AddComponent<SpinWheel>();
    wheel->wheel = disc;
    for (const WheelSectorRecord& record : sectors)
        BuildSector(disc, record, layout.discSize, sprites, wheel);
    wheel->clickSound = sounds.Get("click");
    wheel->spinSound = sounds.Get("spin");
    wheel->winSound = sounds.Get("win");
    spin->AddListener([wheel] { wheel->Spin(); });

    engine::Button* claim =
        ui::MakeButton(parent, "ClaimWheel", {layout.centre.x, layout.buttonY}, layout.buttonSize,
                       ui::Text(e, "wheel.claim"), sprites.Get("buy_active"), layout.buttonSize.y * 0.45f);
    claim->gameObject->transform.localScale = {0, 0, 0};
    claim->interactable = false;
    claim->disabledColor = claim->normalColor;  // it only grows in once it can be pressed
    wheel->claimButton = claim;
    claim->AddListener([wheel, onClaim = std::move(onClaim)] {
        if (onClaim) onClaim();
        wheel->Ready();
    });
    return wheel;
}

SpinWheel* BuildSpinPanelWheel(engine::Engine& e, InGameMenu* menu,
                               const std::vector<WheelSectorRecord>& sectors,
                               const engine::SpriteLibrary& sprites, const SoundBank& sounds) {
    engine::Object* box = menu->spinPanel ? menu->spinPanel->FindChild("Box") : nullptr;
    if (!box) return nullptr;
    WheelLayout layout;
    // Between the panel's title and its close button.
    layout.centre = {0, -24};
    layout.discSize = 288;
    layout.buttonY = 154;
    layout.buttonSize = {220, 60};
    SpinWheel* wheel =
        BuildSpinWheel(e, box, layout, sectors, sprites, sounds, [menu] { menu->CloseSpinPanel(); });
    wheel->onKept = [menu] { menu->SpinUsed(); };
    return wheel;
}

}  // namespace kemet
