#include "scenes/GameScene.h"

#include <memory>

#include "board/MapManager.h"
#include "board/RangeCells.h"
#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "board/kinds/FloodedTile.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "persistence/SaveManager.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/LevelTemplate.h"
#include "play/MapStartUp.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "quests/QuestDisplay.h"
#include "quests/SideQuest.h"
#include "scenes/BannerBuild.h"
#include "scenes/DisasterGauges.h"
#include "scenes/EffectTemplates.h"
#include "scenes/EncyclopediaPanel.h"
#include "scenes/GameContent.h"
#include "scenes/GameHud.h"
#include "scenes/GameScores.h"
#include "scenes/QuestPanel.h"
#include "scenes/RefusalHud.h"
#include "scenes/StoryScene.h"
#include "scenes/UiKit.h"
#include "scenes/WheelBuild.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/BackButtonHandlerGame.h"
#include "ui/InGameMenu.h"
#include "ui/RefusalLine.h"
#include "ui/TileView.h"
#include "ui/UIManager.h"
#include "ui/WinScreenAnimation.h"

namespace kemet {

namespace {

using ui::Text;

engine::Button* MenuButton(engine::Object* parent, const char* name, engine::Vec2 pos,
                           const std::string& caption, const engine::SpriteLibrary& sprites,
                           std::function<void()> onClick) {
    engine::Button* b = ui::MakeButton(parent, name, pos, {300, 64}, caption, sprites.Get("button"), 26);
    b->AddListener(std::move(onClick));
    return b;
}

// A full-screen panel with a title, hidden until opened.
engine::Object* Panel(engine::Object* canvas, const char* name, const std::string& title,
                      const engine::SpriteLibrary& sprites) {
    engine::Object* shade = ui::MakeImage(canvas, name, {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight},
                                          engine::Color{0, 0, 0, 0.55f})
                                ->gameObject;
    shade->GetComponent<engine::Image>()->raycastTarget = true;  // the map under it takes no taps
    engine::Image* box =
        ui::MakeImage(shade, "Box", {0, 0}, {420, 560}, engine::Color::White(), sprites.Get("panel"));
    ui::MakeLabel(box->gameObject, "Title", {0, -230}, {380, 60}, title, 34, engine::Color::Hex(0x2a170c));
    shade->SetActive(false);
    return shade;
}

// The menu bar's button, its pause panel, the encyclopedia with its two pages, and the spin panel.
InGameMenu* BuildInGameMenu(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                            GameManager* game, const GameContent& content,
                            const TileTemplateDictionary* templates) {
    engine::Object* o = e.CreateObject("InGameMenu", canvas);
    auto* menu = o->AddComponent<InGameMenu>();
    o->AddComponent<BackButtonHandlerGame>()->inGameMenu = menu;
    menu->clickSound = game->clickSound;
    menu->vfxCamera = game->vfxCamera;
    menu->game = game;

    engine::Button* open =
        ui::MakeButton(canvas, "OpenMenuPanel", {230, -440}, {64, 64}, "", sprites.Get("menu"));
    open->AddListener([menu] { menu->OpenMenuPanel(); });

    menu->menuPanel = Panel(canvas, "MenuPanel", Text(e, "menu.paused"), sprites);
    engine::Object* box = menu->menuPanel->FindChild("Box");
    MenuButton(box, "CloseMenuPanel", {0, -120}, Text(e, "menu.resume"), sprites,
               [menu] { menu->CloseMenuPanel(); });
    MenuButton(box, "OpenObjectivePanel", {0, -30}, Text(e, "menu.encyclopedia"), sprites,
               [menu] { menu->OpenObjectivePanel(); });
    menu->spinButton = MenuButton(box, "OpenSpinPanel", {0, 60}, Text(e, "menu.spin"), sprites,
                                  [menu] { menu->OpenSpinPanel(); });
    menu->disableSpinButton = sprites.Get("button_inactive");
    MenuButton(box, "QuitGame", {0, 150}, Text(e, "menu.quit"), sprites, [menu] { menu->QuitGame(); });

    BuildEncyclopedia(e, canvas, sprites, content, templates, menu);

    menu->spinPanel = Panel(canvas, "SpinPanel", Text(e, "menu.spin"), sprites);
    MenuButton(menu->spinPanel->FindChild("Box"), "CloseSpinPanel", {0, 220}, Text(e, "menu.close"), sprites,
               [menu] { menu->CloseSpinPanel(); });
    return menu;
}

}  // namespace

namespace {

// The managers, in the order their Start steps must run.
struct SceneParts {
    GameManager* game = nullptr;
    LevelManager* level = nullptr;
    MapManager* map = nullptr;
    EventManager* events = nullptr;
    TimeSystem* clock = nullptr;
    SaveManager* saves = nullptr;
    MapStartUp* startUp = nullptr;
    StatsManager* stats = nullptr;
    SoundManager* sound = nullptr;                      // from before the scene: it outlives every scene
    const TileTemplateDictionary* templates = nullptr;  // filled when the tile manager wakes
};

SceneParts BuildManagers(engine::Engine& e, const GameContent& content, const SoundBank& sounds,
                         const GameSceneHooks& hooks) {
    SceneParts p;
    p.sound = SoundManager::current;
    // Creation order is start order: the level manager seeds counts, timers and goals before the
    // map manager builds (and, for a saved game, overwrites them), and before the disaster engine.
    SaveManager* saves = p.saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>();
    saves->mapSide = content.settings.gridSize;
    saves->onSaveFailed = hooks.onSaveFailed;
    auto* tiles = e.CreateObject("TileManager")->AddComponent<TileManager>();
    content.tiles->AssignTo(*tiles);
    p.templates = &tiles->tileTemplateDictionary;
    StatsManager* stats = p.stats = e.CreateObject("StatsManager")->AddComponent<StatsManager>();
    p.clock = e.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
    ConfigureClock(*p.clock, content.settings);
    ConnectYearlySave(*p.clock);
    if (hooks.onNewYear) {
        auto save = p.clock->onNewYear;
        p.clock->onNewYear = [save, extra = hooks.onNewYear] {
            if (save) save();
            extra();
        };
    }
    p.clock->dateText = e.CreateObject("DateText")->AddComponent<engine::Label>();
    p.clock->elapsedTimeText = e.CreateObject("ElapsedTimeText")->AddComponent<engine::Label>();

    GameManager* game = p.game = e.CreateObject("GameManager")->AddComponent<GameManager>();
    game->statsManager = stats;
    game->timeSystem = p.clock;
    game->soundManager = p.sound;
    game->exploreFoodCost = content.settings.exploreFoodCost;
    game->explorePopulationCost = content.settings.explorePopulationCost;
    p.clock->gameSpeedSource = game;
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

    p.level = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
    p.level->timeSystem = p.clock;
    p.level->statsManager = stats;
    p.level->goals = game;
    game->levelManager = p.level;

    engine::Object* mapObject = e.CreateObject("MapManager");
    p.map = mapObject->AddComponent<MapManager>();
    ConfigureMapManager(*p.map, content.settings, *content.tiles);
    p.map->tileGame = game;
    p.level->mapManager = p.map;
    game->mapManager = p.map;
    auto* startUp = p.startUp = mapObject->AddComponent<MapStartUp>();
    startUp->mapManager = p.map;
    startUp->levelManager = p.level;
    startUp->statsManager = stats;
    startUp->timeSystem = p.clock;
    startUp->wonderTileLoaded = [game] { game->currentWonderTiles += 1; };

    p.events = e.CreateObject("EventManager")->AddComponent<EventManager>();
    p.events->fireBoostingTiles = content.settings.fireBoostingTiles;
    p.events->floodBoostingTiles = content.settings.floodBoostingTiles;
    p.events->plagueBoostingTiles = content.settings.plagueBoostingTiles;
    p.events->mapManager = p.map;
    p.events->gameSpeedSource = game;
    p.events->soundManager = p.sound;
    game->eventManager = p.events;
    p.events->fireSound = sounds.Get("fire");
    p.events->floodSound = sounds.Get("flood");
    p.events->plagueSound = sounds.Get("plague");
    p.level->disasterTimers = p.events;
    return p;
}

// The map grid centred a little above the middle, and the selection frame and range frames in the
// grid's space (not laid out by it). A range frame marks each cell the building's rules count, cut at
// the map's edge like the rules.
void BuildBoardView(engine::Engine& e, engine::Object* canvas, const GameContent& content,
                    const engine::SpriteLibrary& sprites, SceneParts& p) {
    engine::Object* grid = e.CreateObject("Map", canvas);
    grid->transform.localPosition = {0, -40, 0};
    auto* layout = grid->AddComponent<engine::GridLayout>();
    layout->columns = content.settings.gridSize;
    layout->cellSize = {TileView::kTileSize, TileView::kTileSize};
    p.map->mapContainer = grid;
    engine::Object* overlay = e.CreateObject("MapOverlay", canvas);
    overlay->transform.localPosition = grid->transform.localPosition;
    constexpr float kTile = TileView::kTileSize;
    auto* frames = e.CreateObject("RangeFrames", overlay)->AddComponent<engine::Widget>();
    frames->size = {content.settings.gridSize * kTile, content.settings.gridSize * kTile};
    frames->clipsChildren = true;
    // Cell (x, y) is child x * side + y of the grid, laid out in rows: x is the row, y the column.
    auto range = [&](const char* name, const char* sprite, RangeSize size) {
        engine::Object* frame = e.CreateObject(name, frames->gameObject);
        for (const GridCell& c : RangeCells(size))
            ui::MakeImage(frame, "RangeCell", {c.y * kTile, c.x * kTile}, {kTile, kTile},
                          engine::Color::White(), sprites.Get(sprite));
        frame->transform.localPosition = {9999, 9999, 999};
        return frame;
    };
    p.game->smallRange = range("SmallRange", "range_small", RangeSize::small);
    p.game->mediumRange = range("MediumRange", "range_medium", RangeSize::medium);
    p.game->largeRange = range("LargeRange", "range_large", RangeSize::large);
    engine::Image* highlight = ui::MakeImage(overlay, "TileHighlight", {9999, 9999}, {kTile, kTile},
                                             engine::Color::White(), sprites.Get("highlight"));
    highlight->gameObject->transform.localPosition = {9999, 9999, 999};
    p.game->tileHighlight = highlight->gameObject;
}

// The "saved" marker and its twin for a failed save, at the right end of the quest strip, over everything.
// The save manager slides a marker between x 62 (hidden) and 49.5 (shown) in its container's units; the
// container's scale and place turn that into a slide from just off the right edge to just inside it.
void BuildSaveMarkers(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                      SaveManager* saves) {
    // In the quest panel's strip under the HUD's bars, right of the panel and its tab.
    constexpr float kWidth = 190, kHeight = 48, kMargin = 10, kY = 346;
    // Shown: its right end kMargin inside the canvas; hidden: its left end kMargin outside.
    constexpr float kShownCentre = ui::kCanvasWidth / 2 - kMargin - kWidth / 2;
    constexpr float kScale =
        (kWidth + 2 * kMargin) / (SaveManager::kIndicatorHiddenX - SaveManager::kIndicatorShownX);
    engine::Object* slide = e.CreateObject("SaveMarkers", canvas);
    slide->transform.localPosition = {kShownCentre - SaveManager::kIndicatorShownX * kScale, kY, 0};
    slide->transform.localScale = {kScale, kScale, 1};
    auto marker = [&](const char* name, const char* key, engine::Color tint) {
        engine::Image* plate =
            ui::MakeImage(slide, name, {SaveManager::kIndicatorHiddenX, 0},
                          {kWidth / kScale, kHeight / kScale}, tint, sprites.Get("panel_blue"));
        plate->borderScale = 3 / kScale;  // the panel's pixel borders at the size they have elsewhere
        engine::Label* text =
            ui::MakeLabel(plate->gameObject, "Text", {0, 0}, {(kWidth - 16) / kScale, (kHeight - 8) / kScale},
                          Text(e, key), 22 / kScale, engine::Color::Hex(0xfbf4e1));
        text->autoSize = true;  // "Spiel gespeichert" fits the narrower strip
        text->minSize = 14 / kScale;
        return plate->gameObject;
    };
    saves->saveIndicator = marker("SaveIndicator", "hud.saved", engine::Color::White());
    saves->saveFailedIndicator =
        marker("SaveFailedIndicator", "hud.saveFailed", engine::Color::Hex(0xe07a6a));
}

// The victory panel: header, elapsed years, reward and the way back to the menu, popping in in turn.
void FinishWinScreen(engine::Engine& e, GameManager* game, UIManager* hud, InGameMenu* menu,
                     const engine::SpriteLibrary& sprites) {
    engine::Object* box = game->winScreen->FindChild("Box");
    hud->rewardText = ui::MakeLabel(box, "rewardText", {0, 10}, {380, 90}, Text(e, "menu.winReward"), 24,
                                    engine::Color::Hex(0x5c3317));
    engine::Button* back =
        MenuButton(box, "menuButton", {0, 200}, Text(e, "menu.quit"), sprites, [menu] { menu->QuitGame(); });
    // The score label holds the number alone; its caption travels with it.
    if (hud->winScoreText)
        ui::MakeLabel(hud->winScoreText->gameObject, "winYearsCaption", {0, 38}, {380, 30},
                      Text(e, "menu.winYears"), 20, engine::Color::Hex(0x5c3317));
    auto* anim = game->winScreen->AddComponent<WinScreenAnimation>();
    anim->winHeader = box->FindChild("Title");
    anim->yearPanel = hud->winScoreText ? hud->winScoreText->gameObject : nullptr;
    anim->rewardPanel = hud->rewardText->gameObject;
    anim->menuButton = back->gameObject;
    // Their resting size before their turn comes.
    for (engine::Object* o : {anim->winHeader, anim->yearPanel, anim->rewardPanel, anim->menuButton})
        if (o) o->transform.localScale = {0, 0, 0};
}

// What a victory sets going: the score's upload and, once the result is kept, the won level's save
// removed (nothing of it is left to continue).
void ConnectVictory(engine::Engine& e, SceneParts& p) {
    BuildScoreSender(e, p.game, p.saves);
    p.game->onResultKept = [saves = p.saves] { saves->RemoveSaveOfLevelInPlay(); };
}

// The canvas with the board, the risk gauges and the win screen's panel.
engine::Object* BuildPlayfield(engine::Engine& e, const GameContent& content,
                               const engine::SpriteLibrary& sprites, SceneParts& p) {
    engine::Object* canvas = ui::MakeCanvas(e);
    ui::MakeImage(canvas, "Background", {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight},
                  engine::Color::Hex(0xc49a4f));
    BuildBoardView(e, canvas, content, sprites, p);
    BuildDisasterGauges(e, canvas, sprites, *p.events);
    p.game->vfxCamera = e.CreateObject("VfxCamera");
    p.game->vfxCamera->transform.localPosition.z = -1;
    p.game->winScreen = Panel(canvas, "WinScreen", Text(e, "menu.win"), sprites);
    return canvas;
}

// The HUD and everything that talks to it: the back key, the refusal line, the objective line, the win
// screen's texts and the disaster banner.
UIManager* BuildHudParts(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                         const SoundBank& sounds, SceneParts& p, InGameMenu* menu) {
    UIManager* hud = BuildGameHud(e, canvas, sprites, p.game);
    if (auto* back = menu->gameObject->GetComponent<BackButtonHandlerGame>()) {
        back->hud = hud;
        back->game = p.game;
        back->gauges = {p.events->fireManipulator, p.events->floodManipulator, p.events->plagueManipulator};
    }
    hud->noSound = sounds.Get("refusal");
    hud->statsManager = p.stats;
    hud->mapManager = p.map;
    hud->soundManager = p.sound;
    p.game->hud = hud;
    p.game->refusalFeedback = hud;
    p.map->tileDisplay = hud;
    p.level->objectiveDescription =
        ui::MakeLabel(canvas, "ObjectiveText", {0, -388}, {500, 30}, "", 18, engine::Color::Hex(0x2a170c));
    // Under the HUD, so the average-production dialog that opens over the goal line hides it.
    p.level->objectiveDescription->gameObject->SetSiblingIndex(hud->gameObject->GetSiblingIndex());
    BuildRefusalFeedback(*hud, sprites, p.game);  // keeps clear of the goal line, so after it
    FinishWinScreen(e, p.game, hud, menu, sprites);
    BuildDisasterBanner(e, canvas, sprites, *p.events, p.map);
    return hud;
}

// The level's quest: shown on a saved map once the start-up has rebuilt it, on the challenge once its
// goals are set, on a new map when its story ends (at once without stories). The tutorial chain runs in
// every level; its dialogues come only where the tutorial applies.
void BuildLevelQuest(engine::Engine& e, engine::Object* canvas, const GameContent& content,
                     const engine::SpriteLibrary& sprites, const SoundBank& sounds,
                     const GameSceneHooks& hooks, SceneParts& p, UIManager* hud) {
    LevelTemplate* level = SceneTransferObject::LevelInPlay();
    QuestDisplay* quests = BuildQuestPanel(e, canvas, sprites, p.game, p.stats, level->mainQuest);
    // Under the HUD: the production bars and the buildings list it opens in the same strip cover it.
    quests->gameObject->SetSiblingIndex(hud->gameObject->GetSiblingIndex());
    // A refusal line over the quest's plate or its tab would hide what the player reads next.
    if (engine::Object* plate =
            hud->refusalLine ? quests->gameObject->FindChild("QuestDescription") : nullptr) {
        hud->refusalLine->keepClear.push_back(plate);
        if (engine::Object* tab = plate->FindChild("QuestTab")) hud->refusalLine->keepClear.push_back(tab);
    }
    p.startUp->showMainQuest = [quests] { quests->ShowMainQuest(); };
    const bool savedGame = SceneTransferObject::current->savedGame != nullptr;
    auto* tutorial = e.CreateObject("SideQuest")->AddComponent<SideQuest>();
    tutorial->tutorialQuests = SideQuest::MakeSteps(content.quests.tutorialTargets);
    tutorial->stats = p.stats;
    tutorial->questDisplay = quests;
    if (hooks.withStories)
        BuildStory(e, canvas, content, sprites, sounds, {p.game, quests, tutorial, p.map, level, savedGame});
    else if (!savedGame && !SceneTransferObject::current->isChallenge)
        quests->ShowMainQuest();
}

void BuildGameScene(engine::Engine& e, const GameContent& content, const engine::SpriteLibrary& sprites,
                    const SoundBank& sounds, const GameSceneHooks& hooks, const EffectTemplates& effects) {
    if (!SceneTransferObject::LevelInPlay()) {
        engine::Log::Error("Game scene started without a level to play");
        return;
    }
    SceneParts p = BuildManagers(e, content, sounds, hooks);
    ConnectVictory(e, p);
    p.events->plagueAnimation = &effects.plague;
    // With stories the loading screen starts the game music when it ends.
    if (!hooks.withStories && p.sound) p.sound->GameSceneMusic();

    engine::Object* canvas = BuildPlayfield(e, content, sprites, p);
    InGameMenu* menu = BuildInGameMenu(e, canvas, sprites, p.game, content, p.templates);
    menu->saves = p.saves;
    menu->soundManager = p.sound;
    BuildSpinPanelWheel(e, menu, content.shop.gameWheel, sprites, sounds);
    UIManager* hud = BuildHudParts(e, canvas, sprites, sounds, p, menu);
    BuildLevelQuest(e, canvas, content, sprites, sounds, hooks, p, hud);
    // Full-screen panels above everything else: the menu, the pages it opens over itself, the win screen
    // on top.
    for (engine::Object* panel :
         {menu->menuPanel, menu->encyclopediaPanel, menu->spinPanel, p.game->winScreen})
        panel->SetAsLastSibling();
    // A save happens while the menu panel shows (quitting): its marker must show over it.
    BuildSaveMarkers(e, canvas, sprites, p.saves);
}

}  // namespace

void RegisterGameScene(engine::Engine& engine, GameContent& content, const engine::SpriteLibrary& sprites,
                       const SoundBank& sounds, GameSceneHooks hooks) {
    // Effects live as long as the scene registration: tiles keep pointers to them.
    auto effects = std::make_shared<EffectTemplates>(MakeEffectTemplates(sprites));
    content.tiles->ForEachTemplate([effects](TileTemplate& t) {
        t.tile.resourceIndicator = &effects->resourceIndicator;
        t.tile.fireAnimation = &effects->fire;
    });
    content.tiles->SetObjectBuild([&sprites, effects](engine::Object& o) {
        TileView::Decorate(o, &sprites);
        if (auto* flood = o.GetComponent<FloodedTile>()) flood->revealEffectTemplate = &effects->floodReveal;
    });
    engine.RegisterScene(kGameSceneName, [&content, &sprites, &sounds, hooks, effects](engine::Engine& e) {
        BuildGameScene(e, content, sprites, sounds, hooks, *effects);
    });
}

}  // namespace kemet
