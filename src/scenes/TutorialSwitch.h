#pragma once
// The settings panel's tutorial row: its caption and the switch that turns the tutorial on and off.
#include "scenes/MenuBuild.h"

namespace kemet {

// From the settings panel's layout: its "TutorialCaption" and "ToggleTutorial".
void BuildTutorialSwitch(MenuBuild& b, engine::Object* panel, const engine::LayoutEntry& settings);

}  // namespace kemet
