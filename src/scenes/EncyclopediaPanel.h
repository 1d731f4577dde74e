#pragma once
// The in-game menu's encyclopedia: a page of buildings and a page of disasters, each a scrolling list
// of rows that unfold, switched by two tabs. The rows are made from content (the tile templates, the
// scene settings and content/encyclopedia), so they say what the game does.
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

struct GameContent;
class InGameMenu;
class TileTemplateDictionary;

// Sets the menu's encyclopediaPanel, its two viewports and its two tab buttons. `templates` is the
// tile manager's registry, read when a row first shows.
void BuildEncyclopedia(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                       const GameContent& content, const TileTemplateDictionary* templates, InGameMenu* menu);

}  // namespace kemet
