#pragma once
// One entry of the buildings list: the button of a build option. It shows the "can't afford" look
// while any counter is below the price, and a press puts the option in detail (with the refusal
// sound, shake and the line naming what is missing while it cannot be paid, so the grey entry answers
// the tap).
#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
}  // namespace engine

namespace kemet {

class GameManager;
class StatsManager;
class UIManager;
struct SingleBuild;

class BuildEntry : public engine::Component {
  public:
    // The option in the selected tile's build list (the tile owns it).
    SingleBuild* build = nullptr;
    engine::Image* buttonImage = nullptr;  // the entry's own image, taken at start
    engine::SpritePtr activeSprite;
    engine::SpritePtr inactiveSprite;
    // Handed in by the HUD's list as it makes the entry: the HUD that shows the option in detail and says
    // why it cannot be paid, the controller whose selectedBuild it becomes, and the counts it is held
    // against (none: it always looks payable).
    UIManager* hud = nullptr;
    GameManager* game = nullptr;
    const StatsManager* statsManager = nullptr;

    void Start() override;
    void FixedUpdate() override;
    // What a tap on the entry does.
    void Press();
    // The option's production description, selectedBuild, then the detail block.
    void DisplayBuildingDetail();
    bool Affordable() const;
};

}  // namespace kemet
