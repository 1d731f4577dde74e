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
    // As high as the pixel font's line at its size (its line leaves room above the letters).
    ui::MakeLabel(sector, "SectorQuantity", {0, icon * 0.62f}, {icon * 1.6f, icon * 0.62f},
                  QuantityText(record), icon * 0.4f, engine::Color::Hex(0x2a170c),
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    auto* reward = sector->AddComponent<SingleWheelReward>();
    reward->reward = record.reward;
    reward->quantity = record.quantity;
    reward->degree = record.degree;
    wheel->rewardList.push_back(reward);
}

// The spin and the claim button, in one place under the wheel.
engine::Button* WheelButton(engine::Engine& e, engine::Object* parent, const char* name,
                            const WheelLayout& layout, const engine::TextLook& caption,
                            engine::SpritePtr sprite) {
    const float size = caption.size > 0 ? caption.size : layout.buttonSize.y * 0.45f;
    engine::Button* b = ui::MakeButton(parent, name, {layout.buttonX, layout.buttonY}, layout.buttonSize,
                                       ui::Text(e, caption.key), std::move(sprite), size);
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
    layout.discSize = disc.Size().x;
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

SpinWheel* BuildSpinPanelWheel(engine::Engine& e, InGameMenu* menu,
                               const std::vector<WheelSectorRecord>& sectors,
                               const engine::SpriteLibrary& sprites, const SoundBank& sounds,
                               const engine::LayoutEntry& boxLook) {
    engine::Object* box = menu->spinPanel ? menu->spinPanel->FindChild("Box") : nullptr;
    if (!box) return nullptr;
    SpinWheel* wheel = BuildSpinWheel(e, box, WheelLayoutOf(boxLook), sectors, sprites, sounds,
                                      [menu] { menu->CloseSpinPanel(); });
    wheel->onKept = [menu] { menu->SpinUsed(); };
    return wheel;
}

}  // namespace kemet
