#pragma once
// The settings panel's tutorial row: its caption and the switch that turns the tutorial on and off.
#include "scenes/MenuBuild.h"

namespace kemet {

void BuildTutorialSwitch(MenuBuild& b, engine::Object* panel, float y);

}  // namespace kemet
