#include "scenes/GameScene.h"

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "play/LevelManager.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/GameContent.h"

namespace kemet {

void RegisterGameScene(engine::Engine& engine, const GameContent& content, GameSceneHooks hooks) {
    engine.RegisterScene(kGameSceneName, [&content, hooks](engine::Engine& e) {
        if (!SceneTransferObject::current || !SceneTransferObject::current->currentLevelTemplate) {
            engine::Log::Error("Game scene started without a level to play");
            return;
        }
        // Creation order is start order: the level manager seeds counts, timers and goals before the
        // map manager builds (and, for a saved game, overwrites them), and before the disaster engine.
        auto* tiles = e.CreateObject("TileManager")->AddComponent<TileManager>();
        content.tiles->AssignTo(*tiles);
        e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        auto* clock = e.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        ConfigureClock(*clock, content.settings);
        clock->onNewYear = hooks.onNewYear;
        clock->dateText = e.CreateObject("DateText")->AddComponent<engine::Label>();
        clock->elapsedTimeText = e.CreateObject("ElapsedTimeText")->AddComponent<engine::Label>();

        auto* level = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
        level->timeSystem = clock;
        level->objectiveDescription = e.CreateObject("ObjectiveText")->AddComponent<engine::Label>();

        auto* map = e.CreateObject("MapManager")->AddComponent<MapManager>();
        ConfigureMapManager(*map, content.settings, *content.tiles);
        map->mapContainer = e.CreateObject("Map");
        map->levelManager = level;
    });
}

}  // namespace kemet
