#pragma once
// The menu's shop: its button beside Play, the panel of boxes for sale and the detail panel of one box.
namespace kemet {

struct MenuBuild;

void BuildShopPanel(MenuBuild& b);

}  // namespace kemet
