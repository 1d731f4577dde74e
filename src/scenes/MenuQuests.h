#pragma once
// The menu's quest button and quest panel: today's daily quest and this week's weekly quest.
namespace kemet {

struct MenuBuild;

void BuildQuestPanel(MenuBuild& b);

}  // namespace kemet
