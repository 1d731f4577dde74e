#pragma once
// The game scene's heads-up display: every widget of the HUD laid out for the portrait canvas and wired
// into a UIManager and the game controller's action buttons.
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

class GameManager;
class UIManager;

// Builds the HUD under canvas, after the map (its overlay "MapOverlay" hosts the particle effect) and
// the in-game menu. The caller hands the result to the game manager (hud, refusalFeedback) and the map
// (tileDisplay).
UIManager* BuildGameHud(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                        GameManager* game);

}  // namespace kemet
