#include "scenes/GameScene.h"

#include "board/MapManager.h"
#include "board/TileManager.h"
#include "engine/GridLayout.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "persistence/SaveManager.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/GameContent.h"
#include "scenes/UiKit.h"
#include "ui/SoundBank.h"
#include "ui/SoundManager.h"
#include "ui/TileView.h"

namespace kemet {

void RegisterGameScene(engine::Engine& engine, GameContent& content, const engine::SpriteLibrary& sprites,
                       const SoundBank& sounds, GameSceneHooks hooks) {
    content.tiles->SetObjectBuild([&sprites](engine::Object& o) { TileView::Decorate(o, &sprites); });
    engine.RegisterScene(kGameSceneName, [&content, &sprites, &sounds, hooks](engine::Engine& e) {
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

        auto* game = e.CreateObject("GameManager")->AddComponent<GameManager>();
        game->exploreFoodCost = content.settings.exploreFoodCost;
        game->explorePopulationCost = content.settings.explorePopulationCost;
        clock->gameSpeedSource = game;
        game->buildSound = sounds.Get("build");
        game->exploreSound = sounds.Get("explore");
        game->harvestSound = sounds.Get("harvest");
        game->butcherSound = sounds.Get("butcher");
        game->chopSound = sounds.Get("chop");
        game->recruitSound = sounds.Get("recruit");
        game->demolishSound = sounds.Get("demolish");
        game->extinguishSound = sounds.Get("extinguish");
        game->cureSound = sounds.Get("cure");
        game->clickSound = sounds.Get("click");

        auto* level = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
        level->timeSystem = clock;
        level->objectiveDescription = e.CreateObject("ObjectiveText")->AddComponent<engine::Label>();
        level->goals = game;
        game->levelManager = level;

        auto* map = e.CreateObject("MapManager")->AddComponent<MapManager>();
        ConfigureMapManager(*map, content.settings, *content.tiles);
        map->levelManager = level;
        map->wonderTileLoaded = [game] { game->currentWonderTiles += 1; };

        auto* events = e.CreateObject("EventManager")->AddComponent<EventManager>();
        events->fireBoostingTiles = content.settings.fireBoostingTiles;
        events->floodBoostingTiles = content.settings.floodBoostingTiles;
        events->plagueBoostingTiles = content.settings.plagueBoostingTiles;
        events->mapManager = map;
        events->fireSound = sounds.Get("fire");
        events->floodSound = sounds.Get("flood");
        events->plagueSound = sounds.Get("plague");
        if (SoundManager::current) SoundManager::current->GameSceneMusic();
        level->disasterTimers = events;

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
        // The selection frame and range outlines share the grid's space but are not laid out by it.
        engine::Object* overlay = e.CreateObject("MapOverlay", canvas);
        overlay->transform.localPosition = grid->transform.localPosition;
        auto parked = [&](const char* name, const char* sprite, float cells) {
            engine::Image* img = ui::MakeImage(overlay, name, {9999, 9999},
                                               {cells * TileView::kTileSize, cells * TileView::kTileSize},
                                               engine::Color::White(), sprites.Get(sprite));
            img->gameObject->transform.localPosition = {9999, 9999, 999};
            return img->gameObject;
        };
        game->smallRange = parked("SmallRange", "range_small", 3);
        game->mediumRange = parked("MediumRange", "range_medium", 5);
        game->largeRange = parked("LargeRange", "range_large", 7);
        game->tileHighlight = parked("TileHighlight", "highlight", 1);
    });
}

}  // namespace kemet
