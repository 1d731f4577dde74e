#pragma once
// The main menu ("MenuScene"): the Nile valley backdrop, the wallet, the campaign with its map of the
// nine regions, the load panel of a saved game, the settings panel and the one-time name panel.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

struct GameContent;
class LevelCatalogue;
class SoundBank;

inline constexpr const char* kMenuSceneName = "MenuScene";

struct MenuSceneHooks {
    std::function<void()> quit;  // the menu's own Quit: leaves the app; empty: no Quit button
    // Where the week files come from by URL ("<url>/<week>.json"); empty: the streaming folder.
    std::string streamingAssetsUrl;
};

void RegisterMenuScene(engine::Engine& engine, const GameContent& content, const LevelCatalogue& levels,
                       const engine::SpriteLibrary& sprites, const SoundBank& sounds, MenuSceneHooks hooks);

}  // namespace kemet
