#pragma once
// The menu's prize wheel, which a weekly quest's claim opens and its claim button closes.
namespace kemet {

struct MenuBuild;

// After the quest panel: the wheel lies over it.
void BuildMenuWheel(MenuBuild& b);

}  // namespace kemet
