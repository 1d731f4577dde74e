#pragma once
// Builds the game scene's heads-up display, the UIManager (the HUD's component), from its layout
// (content/layout/hud.json) and wires it to the game controller's action buttons.
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

class GameManager;
class UIManager;
struct LayoutContent;

// Builds the HUD under canvas, after the map (its overlay "MapOverlay" hosts the particle effect) and
// the in-game menu. The caller hands the result to the game manager (hud, refusalFeedback) and the map
// (tileDisplay).
UIManager* BuildHud(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                    const LayoutContent& layouts, GameManager* game);

}  // namespace kemet
