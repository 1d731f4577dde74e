#pragma once
// The game scene: the level's managers and its map, built from the loaded content. The level to play
// comes in through SceneTransferObject::current, as the menu leaves it.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

struct GameContent;
class MapManager;
class SoundBank;

inline constexpr const char* kGameSceneName = "GameScene";

struct GameSceneHooks {
    // Called at every in-game new year (the save layer fills it in).
    std::function<void()> onNewYear;
    // Told of every save of the scene that failed, with the reason.
    std::function<void(const std::string&)> onSaveFailed;
    // False: levels start without their loading screen, story and tutorial dialogues (tests and
    // replays recorded before there were stories, --no-story).
    bool withStories = true;
    // Where the week files come from by URL ("<url>/<week>.json"); empty: the streaming folder.
    std::string streamingAssetsUrl;
};

// Also gives every tile template its look and button (TileView), drawn from sprites.
void RegisterGameScene(engine::Engine& engine, GameContent& content, const engine::SpriteLibrary& sprites,
                       const SoundBank& sounds, GameSceneHooks hooks = {});

}  // namespace kemet
