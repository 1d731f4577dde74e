#pragma once
// What the HUD says when the game refuses: the line beside the refused button, and the price of
// exploring on the Explore button (its unpaid costs in red). Built after the HUD and the level's goal
// line ("ObjectiveText"), which the line keeps clear of.
#include "engine/ui/LayoutKit.h"

namespace kemet {

class GameManager;
class UIManager;

void BuildRefusalFeedback(UIManager& hud, const engine::LayoutKit& kit, const engine::LayoutFile& layout,
                          GameManager* game);

}  // namespace kemet
