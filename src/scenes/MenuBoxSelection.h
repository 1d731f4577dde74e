#pragma once
// The start-bonus panel: the owned boxes the player may take into the level about to start, and its
// Start, the campaign's or the weekly challenge's. Either Start opens it when there is something to
// choose.
namespace kemet {

struct MenuBuild;

// After the shop (its bonus amounts) and the campaign panel (it lies over it).
void BuildBoxSelectionPanel(MenuBuild& b);

}  // namespace kemet
