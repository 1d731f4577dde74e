#pragma once
// A prize wheel laid out under a parent: the disc with its sector icons, the pointer above it, the spin
// button and the claim button in the same place below. Shared by the menu's wheel and the game scene's
// spin panel.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutKit.h"
#include "engine/ui/SpriteLibrary.h"
#include "scenes/ShopContent.h"

namespace kemet {

class InGameMenu;
class SoundBank;
class SpinWheel;
class WheelPrize;

// The sectors' icons and numbers and the pointer are drawn in proportion to the disc's art.
struct WheelLayout {
    engine::Vec2 centre{0, 0};         // of the disc
    float discSize = 336;              // a whole multiple of the disc's 48 pixels
    float buttonX = 0, buttonY = 220;  // the spin and claim buttons' centre
    engine::Vec2 buttonSize{240, 76};
    std::string disc = "wheel_disc", pointer = "wheel_pointer", spin = "button", claim = "buy_active";
    // The buttons' captions; a size of 0 is 0.45 of the button's height.
    engine::TextLook spinCaption = Caption("wheel.spin"), claimCaption = Caption("wheel.claim");

    static engine::TextLook Caption(const char* key) {
        engine::TextLook look;
        look.key = key;
        look.size = 0;
        look.color = engine::Color::Hex(0x2a170c);
        return look;
    }
};

// The wheel of a panel's layout entry (its WheelDisc, WheelPointer, SpinWheel and ClaimWheel).
WheelLayout WheelLayoutOf(const engine::LayoutEntry& panel);

// The claim button calls onClaim, then readies the wheel for its next showing.
SpinWheel* BuildSpinWheel(engine::Engine& e, engine::Object* parent, const WheelLayout& layout,
                          const std::vector<WheelSectorRecord>& sectors, const engine::SpriteLibrary& sprites,
                          const SoundBank& sounds, std::function<void()> onClaim);

// What a spin won, named under the wheel of a panel's layout entry (its WheelPrizeText and
// WheelPrizeWhere) when the disc stops, and cleared when the wheel is readied; its counters are the
// caller's to hand in.
WheelPrize* AddWheelPrize(SpinWheel* wheel, engine::Object* panel, const engine::LayoutKit& kit,
                          const engine::LayoutEntry& look);

// The game scene's spin panel (its layout entry "SpinPanel"): its wheel, whose claim closes the panel,
// and the scarabs and tickets a prize joins.
SpinWheel* BuildSpinPanelWheel(engine::Engine& e, InGameMenu* menu,
                               const std::vector<WheelSectorRecord>& sectors,
                               const engine::SpriteLibrary& sprites, const SoundBank& sounds,
                               const engine::LayoutEntry& panelLook);

}  // namespace kemet
