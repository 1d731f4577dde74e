#include "scenes/GameScene.h"

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/GridLayout.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "persistence/SaveManager.h"
#include "play/LevelManager.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/GameContent.h"
#include "scenes/UiKit.h"
#include "ui/TileView.h"

namespace kemet {

void RegisterGameScene(engine::Engine& engine, GameContent& content, const engine::SpriteLibrary& sprites,
                       GameSceneHooks hooks) {
    content.tiles->SetObjectBuild([&sprites](engine::Object& o) { TileView::Decorate(o, &sprites); });
    engine.RegisterScene(kGameSceneName, [&content, hooks](engine::Engine& e) {
        if (!SceneTransferObject::current || !SceneTransferObject::current->currentLevelTemplate) {
            engine::Log::Error("Game scene started without a level to play");
            return;
        }
        // Creation order is start order: the level manager seeds counts, timers and goals before the
        // map manager builds (and, for a saved game, overwrites them), and before the disaster engine.
        auto* saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>();
        saves->mapSide = content.settings.gridSize;
        auto* tiles = e.CreateObject("TileManager")->AddComponent<TileManager>();
        content.tiles->AssignTo(*tiles);
        e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        auto* clock = e.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
        ConfigureClock(*clock, content.settings);
        ConnectYearlySave(*clock);
        if (hooks.onNewYear) {
            auto save = clock->onNewYear;
            clock->onNewYear = [save, extra = hooks.onNewYear] {
                if (save) save();
                extra();
            };
        }
        clock->dateText = e.CreateObject("DateText")->AddComponent<engine::Label>();
        clock->elapsedTimeText = e.CreateObject("ElapsedTimeText")->AddComponent<engine::Label>();

        auto* level = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
        level->timeSystem = clock;
        level->objectiveDescription = e.CreateObject("ObjectiveText")->AddComponent<engine::Label>();

        auto* map = e.CreateObject("MapManager")->AddComponent<MapManager>();
        ConfigureMapManager(*map, content.settings, *content.tiles);
        map->levelManager = level;

        // The screen: sand, and the map grid centred a little above the middle.
        engine::Object* canvas = ui::MakeCanvas(e);
        ui::MakeImage(canvas, "Background", {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight},
                      engine::Color::Hex(0xc49a4f));
        engine::Object* grid = e.CreateObject("Map", canvas);
        grid->transform.localPosition = {0, -40, 0};
        auto* layout = grid->AddComponent<engine::GridLayout>();
        layout->columns = content.settings.gridSize;
        layout->cellSize = {TileView::kTileSize, TileView::kTileSize};
        map->mapContainer = grid;
    });
}

}  // namespace kemet
