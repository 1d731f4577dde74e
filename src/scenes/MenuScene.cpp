#include "scenes/MenuScene.h"

#include <memory>
#include <utility>

#include "scenes/MenuBoxSelection.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuChallenge.h"
#include "scenes/MenuQuests.h"
#include "scenes/MenuShop.h"
#include "scenes/MenuStore.h"
#include "scenes/MenuWheel.h"
#include "scenes/TutorialSwitch.h"

#include "engine/services/Localization.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "meta/CampaignManager.h"
#include "meta/CampaignSelector.h"
#include "meta/SingleCampaign.h"
#include "meta/UnlockCampaign.h"
#include "persistence/SaveManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/MenuLeaderboard.h"
#include "scenes/UiKit.h"
#include "scores/PlayerName.h"
#include "scores/UserManager.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/BackButtonHandlerMenu.h"
#include "ui/FadeInMenu.h"
#include "ui/MenuManager.h"
#include "ui/MultiLanguage.h"
#include "ui/MuteMusic.h"
#include "ui/MuteSound.h"

namespace kemet {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

using namespace menu_look;

void BuildBackdrop(MenuBuild& b) {
    ui::MakeImage(b.canvas, "Backdrop", {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight}, Color::White(),
                  b.Sprite("menu_backdrop"));
}

// The wallet at the top: scarabs left, tickets right.
void BuildWallet(MenuBuild& b) {
    Object* bar = b.e.CreateObject("Wallet", b.canvas);
    bar->transform.localPosition = {0, -444, 0};
    auto counter = [&](const char* name, float x, const char* icon) {
        ui::MakeImage(bar, std::string(name) + "Back", {x, 0}, {150, 52}, Color::White(),
                      b.Sprite("counter_bg"));
        ui::MakeImage(bar, std::string(name) + "Icon", {x - 46, 0}, {32, 32}, Color::White(), b.Sprite(icon));
        return ui::MakeLabel(bar, name, {x + 20, 0}, {90, 44}, "0", 28, kGold, engine::Label::Align::Center,
                             engine::FontFace::Pixel);
    };
    b.user->scarabCountText = counter("scarabCountText", -170, "scarab");
    b.user->ticketCountText = counter("ticketCountText", 170, "ticket");
}

// The title and the main buttons, which slide up into place when the menu starts.
void BuildMainColumn(MenuBuild& b) {
    Object* column = b.mainColumn = b.e.CreateObject("MainColumn", b.canvas);
    column->transform.localPosition = {0, 700, 0};
    column->AddComponent<FadeInMenu>();
    const float y0 = 42.9f;  // the column rests 42.9 up; its children are laid out around 0
    ui::MakeImage(column, "Banner", {0, y0 - 300}, {440, 110}, Color::White(), b.Sprite("panel_blue"));
    ui::MakeLabel(column, "TitleName", {0, y0 - 302}, {420, 90}, b.Text("title.name"), 72, kGold,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    // Dark on the sand below the banner, where the light sky ends.
    ui::MakeLabel(column, "Tagline", {0, y0 - 204}, {500, 56}, b.Text("title.tagline"), 24, kInk);
    MenuManager* m = b.menu;
    CampaignManager* c = b.campaign;
    b.Button(
        column, "OpenCampaignStartOptions", {0, y0 + 40}, {270, 96}, "menu.play",
        [c] { c->OpenCampaignStartOptions(); }, "button", 40);
    // The weekly challenge's button goes between Play and Settings (scenes/MenuChallenge.cpp).
    b.Button(column, "OpenSettingsPanel", {0, y0 + 250}, {280, 76}, "menu.settings",
             [m] { m->OpenSettingsPanel(); });
    b.Button(column, "QuitGame", {0, y0 + 340}, {280, 76}, "title.quit", [m] { m->QuitGame(); });
}

// A region's button on the map, with its marker.
SingleCampaign* BuildRegion(MenuBuild& b, Object* map, const CampaignRegionRecord& record, Vec2 mapSize) {
    LevelTemplate* level = b.levels.Get(record.levelID);
    std::string stem = level->levelName.substr(0, level->levelName.find('.'));
    const float scale = mapSize.x / kCampaignMapWidth;
    const Vec2 pos{(record.site.x + 0.5f) * scale - mapSize.x / 2,
                   (record.site.y + 0.5f) * scale - mapSize.y / 2};
    engine::Image* img =
        ui::MakeImage(map, stem, pos, {48, 48}, Color::White(), b.Sprite("region_available"));
    auto* button = img->gameObject->AddComponent<engine::Button>();
    button->size = {56, 56};  // a finger's width, a little more than the medallion
    button->targetGraphic = img;
    engine::Image* marker =
        ui::MakeImage(img->gameObject, "mapIcon", {0, -44}, {40, 56}, Color::White(), b.Sprite("map_marker"));
    auto* region = img->gameObject->AddComponent<SingleCampaign>();
    region->focusCampaign = b.Sprite("region_focus");
    region->availableCampaign = b.Sprite("region_available");
    region->notAvailableCampaign = b.Sprite("region_unavailable");
    region->buttonImage = img;
    region->button = button;
    region->campaignTemplate = level;
    region->previousCampaignTemplate = record.previousLevel ? b.levels.Get(*record.previousLevel) : nullptr;
    region->mapIcon = marker->gameObject;
    region->isUnlocked = region->contentUnlocked = record.isUnlocked;
    region->isBought = region->contentBought = record.isBought;
    region->unlockCost = record.unlockCost;
    region->manager = b.campaign;
    button->AddListener([region] { region->SelectCampaign(); });
    return region;
}

void BuildCampaignInfo(MenuBuild& b, Object* panel) {
    CampaignManager* c = b.campaign;
    Object* info =
        ui::MakeImage(panel, "CampaignInfo", {0, 222}, {512, 240}, Color::White(), b.Sprite("region_panel"))
            ->gameObject;
    c->campaignHeaderText = ui::MakeLabel(info, "campaignHeaderText", {0, -88}, {460, 44}, "", 36, kInk,
                                          engine::Label::Align::Center, engine::FontFace::Pixel);
    c->campaignObjectiveText = ui::MakeLabel(info, "campaignObjectiveText", {0, -44}, {460, 56}, "", 22,
                                             kBrown, engine::Label::Align::Center);
    auto row = [&](const char* name, const char* captionKey, float y) {
        ui::MakeLabel(info, std::string(name) + "Caption", {-120, y}, {200, 30}, b.Text(captionKey), 22,
                      kBrown, engine::Label::Align::Left);
        return ui::MakeLabel(info, name, {110, y}, {240, 30}, "", 24, kInk, engine::Label::Align::Left);
    };
    c->startingYearText = row("startingYearText", "campaign.startYear", -2);
    c->campaignHighScoreText = row("campaignHighScoreText", "campaign.bestTime", 28);
    c->playerPositionText = row("playerPositionText", "campaign.position", 58);
    ui::MakeLabel(info, "DisastersCaption", {-120, 90}, {200, 30}, b.Text("campaign.disasters"), 22, kBrown,
                  engine::Label::Align::Left);
    // The markers of the region's disasters, side by side whichever show.
    Object* markers = b.e.CreateObject("DisasterMarkers", info);
    markers->transform.localPosition = {40, 90, 0};
    markers->AddComponent<engine::RowLayout>()->spacing = 8;
    auto marker = [&](const char* name, const char* sprite) {
        return ui::MakeImage(markers, name, {0, 0}, {32, 32}, Color::White(), b.Sprite(sprite))->gameObject;
    };
    c->fireIndicator = marker("fireIndicator", "gauge_fire");
    c->waterIndicator = marker("waterIndicator", "gauge_flood");
    c->plagueIndicator = marker("plagueIndicator", "gauge_plague");
}

void BuildCampaignPanel(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    Object* panel = b.Overlay("campaignPanel", {0, 0}, {0, 0});
    c->campaignPanel = panel;
    const Vec2 mapSize{448, 512};
    Object* map =
        ui::MakeImage(panel, "CampaignMap", {0, -160}, mapSize, Color::White(), b.Sprite("campaign_map"))
            ->gameObject;
    for (const CampaignRegionRecord& record : b.content.campaign.regions) {
        SingleCampaign* region = BuildRegion(b, map, record, mapSize);
        c->campaignList.push_back(region);
        if (record.levelID == b.content.campaign.firstRegion) c->firstCampaign = region;
        c->playerPositionScore.resize(std::max<size_t>(c->playerPositionScore.size(), record.levelID + 1),
                                      "N/A");
        c->playerPositionScore[record.levelID] = record.position;
    }
    c->playerCampaignScore.assign(c->playerPositionScore.size(), 0);
    BuildCampaignInfo(b, panel);
    b.Button(panel, "CloseCampaignPanel", {-175, 406}, {150, 72}, "campaign.back",
             [c] { c->CloseCampaignPanel(); });
    MenuManager* m = b.menu;
    c->startCampaignButton = b.Button(
                                  panel, "StartCampaign", {15, 406}, {210, 72}, "campaign.start",
                                  [m] { m->ChooseBoxesOrStart(kGameSceneName); }, "button", 32)
                                 ->gameObject;
    engine::Button* buy = b.Button(
        panel, "BuyCampaign", {15, 406}, {210, 72}, "campaign.unlock", [c] { c->BuyCampaign(); },
        "buy_active", 26);
    auto* look = buy->gameObject->AddComponent<UnlockCampaign>();
    look->activeBuyButton = b.Sprite("buy_active");
    look->inactiveBuyButton = b.Sprite("buy_inactive");
    look->buyButton = buy->gameObject->GetComponent<engine::Image>();
    buy->gameObject->SetActive(false);
    c->unlockCampaignButton = buy;
    c->lockedCampaign = b.Sprite("region_locked");
    c->interactableLockedCampagin = b.Sprite("region_locked_available");
    c->selectedLockedCampaign = b.Sprite("region_locked_selected");
}

// Continue the saved game or start the region afresh.
void BuildLoadPanel(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    Object* layer = b.Overlay("loadLevelPanel", {0, 0}, {470, 440});
    c->loadLevelPanel = layer;
    ui::MakeLabel(layer, "LoadTitle", {0, -160}, {420, 50}, b.Text("load.title"), 36, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    b.saves->campaignName = ui::MakeLabel(layer, "campaignName", {0, -96}, {420, 44}, "", 30, kInk);
    b.saves->loadedGameYears = ui::MakeLabel(layer, "loadedGameYears", {0, -50}, {420, 36}, "", 24, kBrown);
    b.saves->loadedGameDate = ui::MakeLabel(layer, "loadedGameDate", {0, -14}, {420, 36}, "", 22, kBrown);
    const std::string scene = kGameSceneName;
    b.Button(
        layer, "LoadCampaign", {0, 60}, {300, 76}, "load.continue", [c, scene] { c->LoadCampaign(scene); },
        "button", 32);
    c->campaignDiscardButton = b.Button(layer, "OpenCampaignPanel", {0, 146}, {300, 66}, "load.discard", [c] {
                                    c->OpenCampaignPanel();
                                })->gameObject;
    b.Button(
        layer, "CloseLoadLevelPanel", {190, -188}, {56, 56}, "", [c] { c->CloseLoadLevelPanel(); }, "close");
}

// One volume row: caption, slider, mute button.
template <class Mute>
void VolumeRow(MenuBuild& b, Object* panel, float y, const char* captionKey, const char* sliderName,
               const char* muteName, const char* onSprite, const char* offSprite) {
    ui::MakeLabel(panel, std::string(sliderName) + "Caption", {-90, y - 36}, {200, 30}, b.Text(captionKey),
                  24, kInk, engine::Label::Align::Left);
    Object* o = b.e.CreateObject(sliderName, panel);
    o->transform.localPosition = {-40, y, 0};
    auto* slider = o->AddComponent<engine::Slider>();
    slider->size = {300, 48};
    slider->trackHeight = 18;
    slider->handleSize = {40, 40};
    slider->trackSprite = b.Sprite("slider_track");
    slider->fillSprite = b.Sprite("slider_fill");
    slider->handleSprite = b.Sprite("slider_handle");
    slider->onRelease = [] {
        if (SoundManager::current) SoundManager::current->OnSoundRelease();
    };
    engine::Image* img =
        ui::MakeImage(panel, muteName, {160, y}, {56, 56}, Color::White(), b.Sprite(onSprite));
    auto* button = img->gameObject->AddComponent<engine::Button>();
    button->size = {56, 56};
    button->targetGraphic = img;
    auto* mute = img->gameObject->AddComponent<Mute>();
    mute->buttonImage = img;
    mute->muteMusicSprite = b.Sprite(offSprite);
    mute->playMusicSprite = b.Sprite(onSprite);
    if constexpr (std::is_same_v<Mute, MuteMusic>)
        button->AddListener([mute] { mute->ChangeMusicVolume(); });
    else
        button->AddListener([mute] { mute->ChangeSoundVolume(); });
}

Object* BuildResetConfirm(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    Object* layer = b.Overlay("resetConfirmPanel", {0, 0}, {440, 330});
    ui::MakeLabel(layer, "ResetQuestion", {0, -70}, {380, 150}, b.Text("settings.resetQuestion"), 24, kInk,
                  engine::Label::Align::Center);
    b.Button(layer, "CampaignRestart", {-100, 90}, {180, 70}, "settings.resetYes", [c, layer] {
        c->CampaignRestart();
        layer->SetActive(false);
    });
    b.Button(layer, "CloseResetConfirm", {100, 90}, {180, 70}, "settings.cancel",
             [layer] { layer->SetActive(false); });
    return layer;
}

// The five flags; the chosen one framed.
void BuildLanguageRow(MenuBuild& b, Object* panel, float y) {
    Object* row = b.e.CreateObject("LanguageRow", panel);
    row->transform.localPosition = {0, y, 0};
    MultiLanguage* language = b.language;
    struct Flag {
        const char* language;
        const char* sprite;
        Object** field;
    };
    const Flag flags[] = {{"English", "flag_english", &language->engFlagPos},
                          {"Czech", "flag_czech", &language->czeFlagPos},
                          {"German", "flag_german", &language->gerFlagPos},
                          {"Spanish", "flag_spanish", &language->espFlagPos},
                          {"Russian", "flag_russian", &language->ruFlagPos}};
    float x = -168;
    for (const Flag& f : flags) {
        engine::Image* img = ui::MakeImage(row, std::string("SelectLanguage.") + f.language, {x, 0}, {64, 48},
                                           Color::White(), b.Sprite(f.sprite));
        auto* button = img->gameObject->AddComponent<engine::Button>();
        button->size = {72, 56};
        button->targetGraphic = img;
        const std::string name = f.language;
        button->AddListener([language, name] { language->SelectLanguage(name); });
        *f.field = img->gameObject;
        x += 84;
    }
    language->languageHighlight =
        ui::MakeImage(row, "languageHighlight", {0, 0}, {80, 64}, Color::White(), b.Sprite("flag_highlight"))
            ->gameObject;
    if (const engine::Localization* text = b.e.services.localization)
        language->SetFlag(text->CurrentLanguage());
}

// Returns the button that opens the reset question, which is built after the panel.
engine::Button* BuildSettingsPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    Object* layer = b.Overlay("settingsPanel", {0, 30}, {470, 620});
    m->settingsPanel = layer;
    ui::MakeLabel(layer, "SettingsTitle", {0, -226}, {400, 50}, b.Text("settings.title"), 38, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    VolumeRow<MuteMusic>(b, layer, -120, "settings.music", SoundManager::kMusicSliderName,
                         "ChangeMusicVolume", "music_on", "music_off");
    VolumeRow<MuteSound>(b, layer, 0, "settings.effects", SoundManager::kSfxSliderName, "ChangeSoundVolume",
                         "sfx_on", "sfx_off");
    BuildTutorialSwitch(b, layer, 78);
    BuildLanguageRow(b, layer, 148);
    engine::Button* reset =
        b.Button(layer, "OpenResetConfirm", {0, 214}, {300, 64}, "settings.reset", {}, "button", 24);
    b.Button(layer, "CloseSettingsPanel", {0, 292}, {240, 70}, "menu.close",
             [m] { m->CloseSettingsPanel(); });
    return reset;
}

// Asked once, on the first start: the name the leaderboards show.
void BuildNamePanel(MenuBuild& b) {
    Object* layer = b.Overlay("namePanel", {0, -120}, {470, 400});
    auto* name = b.e.CreateObject("PlayerName", b.canvas)->AddComponent<PlayerName>();
    name->namePanel = layer;
    ui::MakeLabel(layer, "NameTitle", {0, -270}, {420, 50}, b.Text("name.title"), 34, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    ui::MakeLabel(layer, "NamePrompt", {0, -200}, {410, 80}, b.Text("name.prompt"), 22, kBrown,
                  engine::Label::Align::Center);
    Object* field = b.e.CreateObject("NameInput", layer);
    field->transform.localPosition = {0, -120, 0};
    auto* input = field->AddComponent<engine::TextInput>();
    input->size = {380, 64};
    input->sprite = b.Sprite("field");
    input->placeholder = b.Text("name.placeholder");
    input->textStyle.size = 30;
    input->textStyle.color = kInk;
    input->characterLimit = PlayerName::kNameLimit;
    name->inputField = input;
    engine::AudioClipPtr accept = b.sounds.Get("accept");
    name->playAccept = [accept] {
        if (SoundManager::current) SoundManager::current->Play(accept);
    };
    // A refused name shakes the field with the refusal sound, so the tap is not met with silence.
    engine::AudioClipPtr no = b.sounds.Get("refusal");
    b.Button(
        layer, "AcceptName", {0, -20}, {260, 76}, "name.accept",
        [name, layer, field, no] {
            name->AcceptName();
            if (!layer->activeSelf()) return;
            if (SoundManager::current) SoundManager::current->Play(no);
            engine::TweenManager& tweens = field->engine().tweens();
            tweens.MoveLocalX(field, -8, 0.06f);
            tweens.MoveLocalX(field, 8, 0.08f).SetDelay(0.06f);
            tweens.MoveLocalX(field, 0, 0.06f).SetDelay(0.14f);
        },
        "button", 32);
}

// languageSwitch: built again in a newly chosen language, back on the settings panel at once.
void BuildMenu(engine::Engine& e, const GameContent& content, const LevelCatalogue& levels,
               const engine::SpriteLibrary& sprites, const SoundBank& sounds, const MenuSceneHooks& hooks,
               bool languageSwitch, std::function<void()> rebuildInNewLanguage) {
    MenuBuild b{e, content, levels, sprites, sounds};
    b.sound = SoundManager::current;
    // First: every text below is fetched in the language it sets.
    auto* language = b.language = e.CreateObject("MultiLanguage")->AddComponent<MultiLanguage>();
    language->ApplyStoredLanguage();
    language->onLanguageChosen = [rebuildInNewLanguage](const std::string&) { rebuildInNewLanguage(); };
    b.saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>();
    b.saves->mapSide = content.settings.gridSize;
    auto* selector = e.CreateObject("CampaignSelector")->AddComponent<CampaignSelector>();
    for (const LevelRecord& r : content.levels)
        if (LevelTemplate* t = levels.Get(r.data.levelID)) selector->levels[r.data.levelID] = t;
    b.canvas = ui::MakeCanvas(e);
    Object* controllers = e.CreateObject("MenuManager", b.canvas);
    b.menu = controllers->AddComponent<MenuManager>();
    b.campaign = controllers->AddComponent<CampaignManager>();
    b.menu->challenge = levels.Get(-1);
    b.menu->clickSound = b.campaign->clickSound = sounds.Get("click");
    b.menu->noSound = b.campaign->noSound = sounds.Get("refusal");
    b.campaign->buySound = sounds.Get("buy");
    b.menu->quit = hooks.quit;
    b.menu->soundManager = b.campaign->soundManager = b.sound;
    // Made before the panels, which are handed it; its counters come last, over every panel.
    b.user = e.CreateObject("UserManager", b.canvas)->AddComponent<UserManager>();
    b.menu->saveManager = b.saves;
    b.menu->gameSceneName = kGameSceneName;
    b.campaign->saveManager = b.saves;
    b.campaign->selector = selector;
    b.campaign->gameSceneName = kGameSceneName;

    BuildBackdrop(b);
    b.menu->campaignManager = b.campaign;
    BuildMainColumn(b);
    BuildCampaignPanel(b);
    BuildLoadPanel(b);
    BuildLeaderboardPanel(b);
    BuildChallengePanel(b);
    engine::Button* openReset = BuildSettingsPanel(b);
    // Over the settings panel, so built after it.
    Object* resetConfirm = BuildResetConfirm(b);
    openReset->AddListener([resetConfirm] { resetConfirm->SetActive(true); });
    BuildQuestPanel(b);
    BuildMenuWheel(b);
    BuildShopPanel(b);
    BuildBoxSelectionPanel(b);
    BuildAdPanel(b);
    AddReviewRequest(b);
    BuildNamePanel(b);
    // Over every panel: the price of a region is read against it.
    BuildWallet(b);
    b.menu->userManager = b.campaign->userManager = b.user;
    ConnectChallengeWallet(b);
    auto* back = controllers->AddComponent<BackButtonHandlerMenu>();
    back->menuManager = b.menu;
    back->shopManager = b.menu->shopManager;
    back->campaignManager = b.campaign;
    back->resetConfirmPanel = resetConfirm;
    if (languageSwitch) {
        b.mainColumn->transform.localPosition.y = FadeInMenu::kRestY;  // no entry slide again
        b.menu->settingsPanel->SetActive(true);
        if (SoundManager::current) SoundManager::current->GetSliders();
    }
}

}  // namespace

void RegisterMenuScene(engine::Engine& engine, const GameContent& content, const LevelCatalogue& levels,
                       const engine::SpriteLibrary& sprites, const SoundBank& sounds, MenuSceneHooks hooks) {
    auto languageSwitch = std::make_shared<bool>(false);
    engine.RegisterScene(
        kMenuSceneName, [&content, &levels, &sprites, &sounds, hooks, languageSwitch](engine::Engine& e) {
            const bool rebuilt = std::exchange(*languageSwitch, false);
            BuildMenu(e, content, levels, sprites, sounds, hooks, rebuilt, [&e, languageSwitch] {
                *languageSwitch = true;
                e.LoadScene(kMenuSceneName);
            });
        });
}

}  // namespace kemet
