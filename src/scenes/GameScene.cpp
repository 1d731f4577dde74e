#include "scenes/GameScene.h"

#include <memory>

#include "board/MapManager.h"
#include "board/RangeCells.h"
#include "board/TileManager.h"
#include "board/TileTemplate.h"
#include "board/kinds/FloodedTile.h"
#include "challenge/ChallengeManager.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "model/SettingsKeys.h"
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
#include "scenes/CampaignContent.h"
#include "scenes/DisasterGauges.h"
#include "scenes/EffectTemplates.h"
#include "scenes/EncyclopediaPanel.h"
#include "scenes/GameContent.h"
#include "scenes/GameScores.h"
#include "scenes/HudBuild.h"
#include "scenes/LevelContent.h"
#include "scenes/QuestPanel.h"
#include "scenes/RefusalHud.h"
#include "scenes/StoryScene.h"
#include "scenes/UiKit.h"
#include "scenes/WheelBuild.h"
#include "scores/SendScore.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/BackButtonHandlerGame.h"
#include "ui/InGameMenu.h"
#include "ui/RefusalLine.h"
#include "ui/TileView.h"
#include "ui/UIManager.h"
#include "ui/WinResults.h"
#include "ui/WinScreenAnimation.h"

namespace kemet {

namespace {

using engine::LayoutEntry;
using ui::Text;

// A button of the game's panels.
engine::Button* MenuButton(const engine::LayoutKit& kit, engine::Object* parent, const LayoutEntry& look,
                           std::function<void()> onClick) {
    engine::Button* b = kit.MakeButton(parent, look);
    b->AddListener(std::move(onClick));
    return b;
}

// A full-screen panel with a box and its title, hidden until opened.
engine::Object* Panel(const engine::LayoutKit& kit, engine::Object* canvas, const LayoutEntry& look) {
    engine::Object* shade = kit.MakeImage(canvas, look)->gameObject;
    engine::Object* box = kit.MakeImage(shade, look["Box"])->gameObject;
    kit.MakeLabel(box, look["Box"]["Title"]);
    shade->SetActive(false);
    return shade;
}

// The menu bar's button, its pause panel, the encyclopedia with its two pages, and the spin panel.
InGameMenu* BuildInGameMenu(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                            GameManager* game, const GameContent& content,
                            const TileTemplateDictionary* templates) {
    const engine::LayoutFile& layout = content.layouts["game-menu"];
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    engine::Object* o = e.CreateObject("InGameMenu", canvas);
    auto* menu = o->AddComponent<InGameMenu>();
    o->AddComponent<BackButtonHandlerGame>()->inGameMenu = menu;
    menu->clickSound = game->clickSound;
    menu->vfxCamera = game->vfxCamera;
    menu->game = game;

    MenuButton(kit, canvas, layout["OpenMenuPanel"], [menu] { menu->OpenMenuPanel(); });

    const LayoutEntry& pause = layout["MenuPanel"];
    menu->menuPanel = Panel(kit, canvas, pause);
    engine::Object* box = menu->menuPanel->FindChild("Box");
    const LayoutEntry& boxLook = pause["Box"];
    MenuButton(kit, box, boxLook["CloseMenuPanel"], [menu] { menu->CloseMenuPanel(); });
    MenuButton(kit, box, boxLook["OpenObjectivePanel"], [menu] { menu->OpenObjectivePanel(); });
    const LayoutEntry& spinLook = boxLook["OpenSpinPanel"];
    menu->spinButton = MenuButton(kit, box, spinLook, [menu] { menu->OpenSpinPanel(); });
    menu->disableSpinButton = kit.Sprite(spinLook.SpriteOf("unavailable"));
    MenuButton(kit, box, boxLook["QuitGame"], [menu] { menu->QuitGame(); });

    BuildEncyclopedia(e, canvas, sprites, content, templates, menu);

    const LayoutEntry& spin = layout["SpinPanel"];
    menu->spinPanel = Panel(kit, canvas, spin);
    MenuButton(kit, menu->spinPanel->FindChild("Box"), spin["Box"]["CloseSpinPanel"],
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
    saves->streamingAssetsByUrl = !hooks.streamingAssetsUrl.empty();
    saves->streamingAssetsUrl = hooks.streamingAssetsUrl;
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
    // The clock keeps the years played in it for whoever reads them; no screen shows it.
    p.clock->elapsedTimeText->gameObject->SetActive(false);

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

// The map grid, and the selection frame and range frames in the grid's space (not laid out by it). A
// range frame marks each cell the building's rules count, cut at the map's edge like the rules.
void BuildBoardView(engine::Engine& e, engine::Object* canvas, const GameContent& content,
                    const engine::SpriteLibrary& sprites, SceneParts& p) {
    const engine::LayoutFile& layout = content.layouts["play"];
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    engine::Object* grid = kit.MakeGroup(canvas, layout["Map"]);
    auto* gridLayout = grid->AddComponent<engine::GridLayout>();
    gridLayout->columns = content.settings.gridSize;
    gridLayout->cellSize = {TileView::kTileSize, TileView::kTileSize};
    p.map->mapContainer = grid;
    const LayoutEntry& overlayLook = layout["MapOverlay"];
    engine::Object* overlay = kit.MakeGroup(canvas, overlayLook);
    overlay->transform.localPosition = grid->transform.localPosition;
    constexpr float kTile = TileView::kTileSize;
    const LayoutEntry& framesLook = overlayLook["RangeFrames"];
    auto* frames = kit.MakeGroup(overlay, framesLook)->AddComponent<engine::Widget>();
    frames->size = {content.settings.gridSize * kTile, content.settings.gridSize * kTile};
    frames->clipsChildren = true;
    // Cell (x, y) is child x * side + y of the grid, laid out in rows: x is the row, y the column.
    auto range = [&](const char* name, const char* sprite, RangeSize size) {
        engine::Object* frame = e.CreateObject(name, frames->gameObject);
        for (const GridCell& c : RangeCells(size))
            ui::MakeImage(frame, "RangeCell", {c.y * kTile, c.x * kTile}, {kTile, kTile},
                          engine::Color::White(), kit.Sprite(framesLook.SpriteOf(sprite)));
        frame->transform.localPosition = {9999, 9999, 999};
        return frame;
    };
    p.game->smallRange = range("SmallRange", "small", RangeSize::small);
    p.game->mediumRange = range("MediumRange", "medium", RangeSize::medium);
    p.game->largeRange = range("LargeRange", "large", RangeSize::large);
    engine::Image* highlight = kit.MakeImage(overlay, overlayLook["TileHighlight"]);
    highlight->size = {kTile, kTile};
    highlight->gameObject->transform.localPosition = {9999, 9999, 999};
    p.game->tileHighlight = highlight->gameObject;
}

// The "saved" marker and its twin for a failed save, at the right end of the quest strip, over everything.
// The save manager slides a marker between x 62 (hidden) and 49.5 (shown) in its container's units; the
// container's scale and place turn that into a slide from just off the right edge to just inside it.
void BuildSaveMarkers(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                      const engine::LayoutFile& layout, SaveManager* saves) {
    const LayoutEntry& look = layout["SaveMarkers"];
    const LayoutEntry& shownLook = look["SaveIndicator"];
    const float width = shownLook.Size().x, margin = look.Number("margin");
    // Shown: its right end margin inside the canvas; hidden: its left end margin outside.
    const float shownCentre = ui::kCanvasWidth / 2 - margin - width / 2;
    const float scale =
        (width + 2 * margin) / (SaveManager::kIndicatorHiddenX - SaveManager::kIndicatorShownX);
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    engine::Object* slide = kit.MakeObject(canvas, look);
    slide->transform.localPosition = {shownCentre - SaveManager::kIndicatorShownX * scale, look.Number("y"),
                                      0};
    slide->transform.localScale = {scale, scale, 1};
    auto marker = [&](const char* name) {
        const LayoutEntry plateLook = ui::Scaled(look[name], scale);
        engine::Image* plate = kit.MakeImage(slide, plateLook);
        plate->gameObject->transform.localPosition.x = SaveManager::kIndicatorHiddenX;
        // "Spiel gespeichert" fits the narrower strip.
        kit.MakeLabel(plate->gameObject, plateLook["Text"]);
        return plate->gameObject;
    };
    saves->saveIndicator = marker("SaveIndicator");
    saves->saveFailedIndicator = marker("SaveFailedIndicator");
}

// The region after each one on the campaign's map, as the win screen names it.
std::function<WinResults::NextRegion(int32_t)> NextRegionOf(const GameContent& content, engine::Engine& e) {
    return [&content, &e](int32_t won) {
        WinResults::NextRegion next;
        for (const CampaignRegionRecord& r : content.campaign.regions) {
            if (r.previousLevel != won) continue;
            for (const LevelRecord& level : content.levels) {
                if (level.data.levelID != r.levelID) continue;
                const std::string& name = level.data.levelName;
                next.exists = true;
                next.nameKey = name;
                next.owned = r.isBought ||
                             (e.services.settings && settings::IsRegionBought(*e.services.settings, name));
            }
        }
        return next;
    };
}

// The victory panel: header, elapsed years, what the win gave and the way back to the menu, popping in
// in turn.
void FinishWinScreen(engine::Engine& e, GameManager* game, UIManager* hud, InGameMenu* menu,
                     const engine::SpriteLibrary& sprites, const engine::LayoutFile& layout,
                     SendScore* scores, std::function<WinResults::NextRegion(int32_t)> nextRegionOf) {
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const LayoutEntry& look = layout["WinScreen/Box"];
    engine::Object* box = game->winScreen->FindChild("Box");
    // The best time, then the board's place and the region opened under it.
    const LayoutEntry& bestLook = look["rewardText"];
    hud->rewardText = kit.MakeLabel(box, bestLook);
    auto* results = box->AddComponent<WinResults>();
    results->bestText = hud->rewardText;
    results->placeText = kit.MakeLabel(hud->rewardText->gameObject, bestLook["winPlaceText"]);
    results->nextText = kit.MakeLabel(hud->rewardText->gameObject, bestLook["winNextText"]);
    results->nextRegionOf = std::move(nextRegionOf);
    game->onVictory = [results](const GameManager::VictoryResult& r) { results->ShowVictory(r); };
    if (scores)
        scores->onBoardPlace = [results](bool sent, std::optional<SendScore::BoardPlace> place) {
            results->ShowPlace(sent, place);
        };
    engine::Button* back = MenuButton(kit, box, look["menuButton"], [menu] { menu->QuitGame(); });
    // The score label holds the number alone; its caption travels with it, in the plural a year count
    // with a decimal takes.
    if (hud->winScoreText)
        kit.MakeLabel(hud->winScoreText->gameObject, look["winScoreText"]["winYearsCaption"])->text =
            e.services.localization ? e.services.localization->GetCountedDecimal("menu.winYears")
                                    : std::string("menu.winYears");
    auto* anim = game->winScreen->AddComponent<WinScreenAnimation>();
    anim->winHeader = box->FindChild("Title");
    anim->yearPanel = hud->winScoreText ? hud->winScoreText->gameObject : nullptr;
    anim->rewardPanel = hud->rewardText->gameObject;
    anim->menuButton = back->gameObject;
    // Their resting size before their turn comes.
    for (engine::Object* o : {anim->winHeader, anim->yearPanel, anim->rewardPanel, anim->menuButton})
        if (o) o->transform.localScale = {0, 0, 0};
}

// What the game scene's steps share.
struct GameBuild {
    engine::Engine& e;
    const GameContent& content;
    const engine::SpriteLibrary& sprites;
    const SoundBank& sounds;
    const GameSceneHooks& hooks;
    const EffectTemplates& effects;
    SceneParts p{};
    engine::Object* canvas = nullptr;
    InGameMenu* menu = nullptr;
    UIManager* hud = nullptr;
    QuestDisplay* quests = nullptr;
    SendScore* scores = nullptr;

    const engine::LayoutFile& Layout(std::string_view file) const { return content.layouts[file]; }
};

// The managers, the score sender and the music.
void StartPlay(GameBuild& b) {
    SceneParts& p = b.p = BuildManagers(b.e, b.content, b.sounds, b.hooks);
    b.scores = BuildScoreSender(b.e, p.game, p.saves);
    // Once a victory is kept, the won level's save goes: nothing of it is left to continue.
    p.game->onResultKept = [saves = p.saves] { saves->RemoveSaveOfLevelInPlay(); };
    p.events->plagueAnimation = &b.effects.plague;
    // With stories the loading screen starts the game music when it ends.
    if (!b.hooks.withStories && p.sound) p.sound->GameSceneMusic();
}

// The background, the map and the gauges over it, the effects' camera and the win screen's panel.
void BuildPlayfield(GameBuild& b) {
    const engine::LayoutKit kit = ui::Kit(b.e, b.sprites);
    b.canvas = ui::MakeCanvas(b.e);
    kit.MakeImage(b.canvas, b.Layout("play")["Background"]);
    BuildBoardView(b.e, b.canvas, b.content, b.sprites, b.p);
    BuildDisasterGauges(b.e, b.canvas, b.sprites, b.Layout("play"), *b.p.events);
    b.p.game->vfxCamera = b.e.CreateObject("VfxCamera");
    b.p.game->vfxCamera->transform.localPosition.z = -1;
    b.p.game->winScreen = Panel(kit, b.canvas, b.Layout("game-menu")["WinScreen"]);
}

// A challenge's goal line is its week's goal, worded and drawn as on the menu's challenge panel; a
// campaign level's is its template's objective, which the level manager writes.
void ShowChallengeObjective(engine::Engine& e, engine::Label* line) {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (!line || !transfer || !transfer->isChallenge || !transfer->challengeData) return;
    line->text = ChallengeManager::ObjectiveText(*transfer->challengeData, Text(e, "challenge.descFirstPart"),
                                                 Text(e, "challenge.descSecPart"));
}

// The in-game menu, the HUD with its goal line and refusal line, the win screen's parts and the banner.
void BuildMenuAndHud(GameBuild& b) {
    SceneParts& p = b.p;
    b.menu = BuildInGameMenu(b.e, b.canvas, b.sprites, p.game, b.content, p.templates);
    b.menu->saves = p.saves;
    b.menu->soundManager = p.sound;
    BuildSpinPanelWheel(b.e, b.menu, b.content.shop.gameWheel, b.sprites, b.sounds,
                        b.Layout("game-menu")["SpinPanel"]);
    UIManager* hud = b.hud = BuildHud(b.e, b.canvas, b.sprites, b.content.layouts, p.game);
    if (auto* back = b.menu->gameObject->GetComponent<BackButtonHandlerGame>()) {
        back->hud = hud;
        back->game = p.game;
        back->gauges = {p.events->fireManipulator, p.events->floodManipulator, p.events->plagueManipulator};
    }
    hud->noSound = b.sounds.Get("refusal");
    hud->statsManager = p.stats;
    hud->mapManager = p.map;
    hud->soundManager = p.sound;
    p.game->hud = hud;
    p.game->refusalFeedback = hud;
    p.map->tileDisplay = hud;
    const engine::LayoutKit kit = ui::Kit(b.e, b.sprites);
    p.level->objectiveDescription = kit.MakeLabel(b.canvas, b.Layout("hud")["ObjectiveText"]);
    ShowChallengeObjective(b.e, p.level->objectiveDescription);
    // Under the HUD, so the average-production dialog that opens over the goal line hides it.
    p.level->objectiveDescription->gameObject->SetSiblingIndex(hud->gameObject->GetSiblingIndex());
    // Keeps clear of the goal line, so after it.
    BuildRefusalFeedback(*hud, kit, b.Layout("hud"), p.game);
    FinishWinScreen(b.e, p.game, hud, b.menu, b.sprites, b.Layout("game-menu"), b.scores,
                    NextRegionOf(b.content, b.e));
    BuildDisasterBanner(b.e, b.canvas, b.sprites, b.Layout("play"), *p.events, p.map);
}

// The level's quest: shown on a saved map once the start-up has rebuilt it, on the challenge once its
// goals are set, on a new map when its story ends (at once without stories); and the tutorial chain.
void BuildQuestAndStory(GameBuild& b) {
    SceneParts& p = b.p;
    LevelTemplate* level = SceneTransferObject::LevelInPlay();
    QuestDisplay* quests = b.quests =
        BuildQuestPanel(b.e, b.canvas, b.sprites, b.Layout("play"), p.game, p.stats, level->mainQuest);
    // Under the HUD: the production bars and the buildings list it opens in the same strip cover it.
    quests->gameObject->SetSiblingIndex(b.hud->gameObject->GetSiblingIndex());
    // A refusal line over the quest's plate or its tab would hide what the player reads next.
    if (engine::Object* plate =
            b.hud->refusalLine ? quests->gameObject->FindChild("QuestDescription") : nullptr) {
        b.hud->refusalLine->keepClear.push_back(plate);
        if (engine::Object* tab = plate->FindChild("QuestTab")) b.hud->refusalLine->keepClear.push_back(tab);
    }
    p.startUp->showMainQuest = [quests] { quests->ShowMainQuest(); };
    const bool savedGame = SceneTransferObject::current->savedGame != nullptr;
    // The tutorial chain runs in every level; its dialogues come only where the tutorial applies.
    auto* tutorial = b.e.CreateObject("SideQuest")->AddComponent<SideQuest>();
    tutorial->tutorialQuests = SideQuest::MakeSteps(b.content.quests.tutorialTargets);
    tutorial->stats = p.stats;
    tutorial->questDisplay = quests;
    if (b.hooks.withStories)
        BuildStory(b.e, b.canvas, b.content, b.sprites, b.sounds,
                   {p.game, quests, tutorial, p.map, level, savedGame});
    else if (!savedGame && !SceneTransferObject::current->isChallenge)
        quests->ShowMainQuest();
}

void BuildGameScene(GameBuild b) {
    if (!SceneTransferObject::LevelInPlay()) {
        engine::Log::Error("Game scene started without a level to play");
        return;
    }
    StartPlay(b);
    BuildPlayfield(b);
    BuildMenuAndHud(b);
    BuildQuestAndStory(b);
    // Full-screen panels above everything else: the menu, the pages it opens over itself, the win screen
    // on top.
    for (engine::Object* panel :
         {b.menu->menuPanel, b.menu->encyclopediaPanel, b.menu->spinPanel, b.p.game->winScreen})
        panel->SetAsLastSibling();
    // A save happens while the menu panel shows (quitting): its marker must show over it.
    BuildSaveMarkers(b.e, b.canvas, b.sprites, b.Layout("play"), b.p.saves);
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
        BuildGameScene({e, content, sprites, sounds, hooks, *effects});
    });
}

}  // namespace kemet
