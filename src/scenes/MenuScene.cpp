/*
 * Builds the main menu in code whenever its scene loads, with places and sprites taken from the
 * layout files. RegisterMenuScene gives the engine a loader that calls BuildMenu, which first
 * makes the language component, the save manager and the two menu managers, and then the panels
 * one after another. One MenuBuild goes through all the builders: earlier steps fill its pointers
 * and later ones read them, so the calls can't be reordered freely, and panels built later lie
 * over earlier ones. Buttons reach the managers through captured pointers. A change of language
 * loads the scene again instead of changing texts in place.
 */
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
#include "ui/SaveLossQuestion.h"

namespace kemet {

using engine::Object;

namespace {

using engine::LayoutEntry;

void BuildBackdrop(MenuBuild& b) {
    b.kit.MakeImage(b.canvas, b.Layout("menu")["Backdrop"]);
}

// The wallet at the top: scarabs left, tickets right.
void BuildWallet(MenuBuild& b) {
    const LayoutEntry& look = b.Layout("menu")["Wallet"];
    Object* bar = b.kit.MakeGroup(b.canvas, look);
    // A counter takes three layout entries with one stem: scarabCountText needs
    // scarabCountTextBack and scarabCountTextIcon beside it. Only the number's label is returned,
    // as the pictures stay as they are.
    auto counter = [&](const std::string& name) {
        b.kit.MakeImage(bar, look[name + "Back"]);
        b.kit.MakeImage(bar, look[name + "Icon"]);
        engine::Label* count = b.kit.MakeLabel(bar, look[name]);
        count->text = "0";
        return count;
    };
    b.user->scarabCountText = counter("scarabCountText");
    b.user->ticketCountText = counter("ticketCountText");
}

// The title and the main buttons, which slide up into place when the menu starts.
void BuildMainColumn(MenuBuild& b) {
    const LayoutEntry& look = b.Layout("menu")["MainColumn"];
    // Kept in the MenuBuild too, because the shop and advert builders add their own buttons to
    // this column later, and BuildMenu moves it straight to its rest height after a change of
    // language.
    Object* column = b.mainColumn = b.kit.MakeGroup(b.canvas, look);
    column->AddComponent<FadeInMenu>();
    for (const char* name : {"Banner"})
        b.OnColumn(b.kit.MakeImage(column, look[name])->gameObject);
    for (const char* name : {"TitleName", "Tagline"})
        b.OnColumn(b.kit.MakeLabel(column, look[name])->gameObject);
    MenuManager* m = b.menu;
    CampaignManager* c = b.campaign;
    b.OnColumn(b.Button(column, look["OpenCampaignStartOptions"], [c] {
                    c->OpenCampaignStartOptions();
                })->gameObject);
    // The weekly challenge's button goes between Play and Settings (scenes/MenuChallenge.cpp).
    b.OnColumn(b.Button(column, look["OpenSettingsPanel"], [m] { m->OpenSettingsPanel(); })->gameObject);
    // BuildMenu finds this button again by the name "QuitGame" to hide it when there is no quit
    // hook, so a new name must be changed in both places.
    b.OnColumn(b.Button(column, look["QuitGame"], [m] { m->QuitGame(); })->gameObject);
}

// A region's button on the map, with its marker.
SingleCampaign* BuildRegion(MenuBuild& b, Object* map, const LayoutEntry& look,
                            const CampaignRegionRecord& record, engine::Vec2 mapSize) {
    // The level is used on the next line without a test, so a region's levelID must be in the
    // catalogue.
    LevelTemplate* level = b.levels.Get(record.levelID);
    // The part of the level's name before its first dot: "delta.title" gives "delta". A name
    // without a dot is kept whole, since substr stops at the end of the string.
    std::string stem = level->levelName.substr(0, level->levelName.find('.'));
    // The width alone sets the scale for both axes, so the map picture must keep the proportions
    // of the campaign map, or the regions drift from their places vertically.
    const float scale = mapSize.x / kCampaignMapWidth;
    // Sites count from a corner of the map and local positions from its middle, hence the half
    // size taken off; the 0.5 aims at the middle of a site's cell. With a picture 800 wide and a
    // campaign map 200 wide, the scale is 4 and site x 50 lands at 50.5 * 4 - 400 = -198.
    const engine::Vec2 pos{(record.site.x + 0.5f) * scale - mapSize.x / 2,
                           (record.site.y + 0.5f) * scale - mapSize.y / 2};
    engine::Image* img = b.kit.MakeImage(map, look, stem);
    img->gameObject->transform.localPosition = {pos.x, pos.y, 0};
    engine::Button* button = engine::LayoutKit::AddButton(img, look);
    engine::Image* marker = b.kit.MakeImage(img->gameObject, look["mapIcon"]);
    auto* region = img->gameObject->AddComponent<SingleCampaign>();
    region->focusCampaign = b.Sprite(look.SpriteOf("focus"));
    region->availableCampaign = b.Sprite(look.sprite);
    region->notAvailableCampaign = b.Sprite(look.SpriteOf("unavailable"));
    region->buttonImage = img;
    region->button = button;
    region->campaignTemplate = level;
    // A region without a previous level gets null here, so code that reads this field has to allow
    // for it.
    region->previousCampaignTemplate = record.previousLevel ? b.levels.Get(*record.previousLevel) : nullptr;
    region->mapIcon = marker->gameObject;
    // Both pairs of flags start from the content record; what a player has unlocked or bought is
    // not looked up here.
    region->isUnlocked = region->contentUnlocked = record.isUnlocked;
    region->isBought = region->contentBought = record.isBought;
    region->unlockCost = record.unlockCost;
    region->manager = b.campaign;
    // The region sits on the same object as the button, so the captured pointer lasts as long as
    // the button that uses it.
    button->AddListener([region] { region->SelectCampaign(); });
    return region;
}

void BuildCampaignInfo(MenuBuild& b, Object* panel, const LayoutEntry& look) {
    CampaignManager* c = b.campaign;
    Object* info = b.kit.MakeImage(panel, look)->gameObject;
    c->campaignHeaderText = b.kit.MakeLabel(info, look["campaignHeaderText"]);
    c->campaignObjectiveText = b.kit.MakeLabel(info, look["campaignObjectiveText"]);
    // Caption and value are separate labels, and only the value is handed back: the manager keeps
    // that one to write to, while the caption keeps its text.
    auto row = [&](const std::string& name) {
        b.kit.MakeLabel(info, look[name + "Caption"]);
        return b.kit.MakeLabel(info, look[name]);
    };
    c->startingYearText = row("startingYearText");
    c->campaignHighScoreText = row("campaignHighScoreText");
    c->playerPositionText = row("playerPositionText");
    b.kit.MakeLabel(info, look["DisastersCaption"]);
    // The markers of the region's disasters, side by side whichever show.
    const LayoutEntry& markersLook = look["DisasterMarkers"];
    Object* markers = b.kit.MakeGroup(info, markersLook);
    auto marker = [&](const char* name) { return b.kit.MakeImage(markers, markersLook[name])->gameObject; };
    c->fireIndicator = marker("fireIndicator");
    c->waterIndicator = marker("waterIndicator");
    c->plagueIndicator = marker("plagueIndicator");
}

void BuildCampaignButtons(MenuBuild& b, Object* panel, const LayoutEntry& look) {
    CampaignManager* c = b.campaign;
    b.Button(panel, look["CloseCampaignPanel"], [c] { c->CloseCampaignPanel(); });
    MenuManager* m = b.menu;
    // Start goes to the MenuManager, while Close and Buy on this panel go to the CampaignManager.
    // The manager still gets the button's object, so that it can show or hide it.
    c->startCampaignButton =
        b.Button(panel, look["StartCampaign"], [m] { m->ChooseBoxesOrStart(kGameSceneName); })->gameObject;
    const LayoutEntry& buyLook = look["BuyCampaign"];
    engine::Button* buy = b.Button(panel, buyLook, [c] { c->BuyCampaign(); });
    // The component sits on the Buy button itself and holds both of its looks, the plain sprite
    // and the "unaffordable" one, with the image they are set on.
    auto* unlock = buy->gameObject->AddComponent<UnlockCampaign>();
    unlock->activeBuyButton = b.Sprite(buyLook.sprite);
    unlock->inactiveBuyButton = b.Sprite(buyLook.SpriteOf("unaffordable"));
    unlock->buyButton = buy->gameObject->GetComponent<engine::Image>();
    // Hidden until a region calls for it. The CampaignManager holds both this button and Start, so
    // it can show the one that fits the selected region.
    buy->gameObject->SetActive(false);
    c->unlockCampaignButton = buy;
}

void BuildCampaignPanel(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    const LayoutEntry& look = b.Layout("campaign")["campaignPanel"];
    Object* panel = b.Overlay(look);
    c->campaignPanel = panel;
    const LayoutEntry& mapLook = look["CampaignMap"];
    Object* map = b.kit.MakeImage(panel, mapLook)->gameObject;
    for (const CampaignRegionRecord& record : b.content.campaign.regions) {
        SingleCampaign* region = BuildRegion(b, map, mapLook["Region"], record, mapLook.Size());
        // The list follows the order of the regions in the content, not their level ids, so an
        // index into it is not a levelID.
        c->campaignList.push_back(region);
        if (record.levelID == b.content.campaign.firstRegion) c->firstCampaign = region;
        // Positions are indexed by levelID, and the ids may come in any order or with holes.
        // Taking the larger size means the list grows but never shrinks: id 4 makes five entries,
        // and a later id 1 leaves them at five. Ids no region uses stay "N/A". An id must be zero
        // or more to serve as an index.
        c->playerPositionScore.resize(std::max<size_t>(c->playerPositionScore.size(), record.levelID + 1),
                                      "N/A");
        c->playerPositionScore[record.levelID] = record.position;
    }
    // Done after the loop, when the positions have their final length, so that one levelID is
    // valid in both lists. Scores start at 0.
    c->playerCampaignScore.assign(c->playerPositionScore.size(), 0);
    BuildCampaignInfo(b, panel, look["CampaignInfo"]);
    BuildCampaignButtons(b, panel, look);
    const LayoutEntry& region = mapLook["Region"];
    // These three looks are the same for all regions, so the manager holds them once, while each
    // region has its own set of focus, available and unavailable sprites.
    c->lockedCampaign = b.Sprite(region.SpriteOf("locked"));
    c->interactableLockedCampagin = b.Sprite(region.SpriteOf("lockedAvailable"));
    c->selectedLockedCampaign = b.Sprite(region.SpriteOf("lockedSelected"));
}

// Continue the saved game or start the region afresh.
void BuildLoadPanel(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    const LayoutEntry& look = b.Layout("campaign")["loadLevelPanel"];
    Object* layer = b.Overlay(look);
    c->loadLevelPanel = layer;
    b.kit.MakeLabel(layer, look["LoadTitle"]);
    // The panel itself belongs to the CampaignManager, but the three texts about the saved game go
    // to the SaveManager.
    b.saves->campaignName = b.kit.MakeLabel(layer, look["campaignName"]);
    b.saves->loadedGameYears = b.kit.MakeLabel(layer, look["loadedGameYears"]);
    b.saves->loadedGameDate = b.kit.MakeLabel(layer, look["loadedGameDate"]);
    const std::string scene = kGameSceneName;
    b.Button(layer, look["LoadCampaign"], [c, scene] { c->LoadCampaign(scene); });
    c->campaignDiscardButton =
        b.Button(layer, look["OpenCampaignPanel"], [c] { c->OpenCampaignPanel(); })->gameObject;
    b.Button(layer, look["CloseLoadLevelPanel"], [c] { c->CloseLoadLevelPanel(); });
}

// Before a start takes a saved game's place: over the campaign and challenge panels.
Object* BuildSaveLossQuestion(MenuBuild& b) {
    const LayoutEntry& look = b.Layout("campaign")["saveLossPanel"];
    Object* layer = b.Overlay(look);
    // The component has an object of its own on the canvas. On the panel it would not wake until
    // the panel was first opened.
    auto* question = b.e.CreateObject("SaveLossQuestion", b.canvas)->AddComponent<SaveLossQuestion>();
    question->panel = layer;
    question->questionText = b.kit.MakeLabel(layer, look["saveLossText"]);
    question->saveManager = b.saves;
    question->clickSound = b.sounds.Get("click");
    b.Button(layer, look["LetSaveGo"], [question] { question->LetGo(); });
    b.Button(layer, look["KeepSave"], [question] { question->Keep(); });
    // The MenuManager asks the question through this pointer; the returned layer is for the back
    // button's handler, which needs the panel.
    b.menu->saveLossQuestion = question;
    return layer;
}

// One volume row: caption, slider, mute button.
template <class Mute>
void VolumeRow(MenuBuild& b, Object* panel, const engine::LayoutFile& layout, const char* sliderName,
               const char* muteName) {
    const LayoutEntry& look = layout["settingsPanel"];
    b.kit.MakeLabel(panel, look[std::string(sliderName) + "Caption"]);
    auto* slider = b.kit.MakeSlider(panel, look[sliderName]);
    // The sound manager is looked up at each release and not captured, so the slider also works in
    // a run without one.
    slider->onRelease = [] {
        if (SoundManager::current) SoundManager::current->OnSoundRelease();
    };
    const LayoutEntry& muteLook = look[muteName];
    engine::Image* img = b.kit.MakeImage(panel, muteLook);
    engine::Button* button = engine::LayoutKit::AddButton(img, muteLook);
    auto* mute = img->gameObject->AddComponent<Mute>();
    mute->buttonImage = img;
    // Both mute types use these same field names, for sound as well as music, and the template
    // relies on that.
    mute->muteMusicSprite = b.Sprite(muteLook.SpriteOf("off"));
    mute->playMusicSprite = b.Sprite(muteLook.sprite);
    // The two types name their method differently. With if constexpr the branch for the other type
    // is not compiled, where a plain if would fail to build.
    if constexpr (std::is_same_v<Mute, MuteMusic>)
        button->AddListener([mute] { mute->ChangeMusicVolume(); });
    else
        button->AddListener([mute] { mute->ChangeSoundVolume(); });
}

// The layer is returned because two others need it: the settings panel's reset button, which opens
// it, and the back button's handler.
Object* BuildResetConfirm(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    const LayoutEntry& look = b.Layout("settings")["resetConfirmPanel"];
    Object* layer = b.Overlay(look);
    b.kit.MakeLabel(layer, look["ResetQuestion"]);
    b.Button(layer, look["CampaignRestart"], [c, layer] {
        c->CampaignRestart();
        layer->SetActive(false);
    });
    b.Button(layer, look["CloseResetConfirm"], [layer] { layer->SetActive(false); });
    return layer;
}

// The five flags; the chosen one framed.
void BuildLanguageRow(MenuBuild& b, Object* panel, const LayoutEntry& look) {
    Object* row = b.kit.MakeGroup(panel, look);
    MultiLanguage* language = b.language;
    // Pairs a language with the address of the MultiLanguage field for its flag, so one loop can
    // make the buttons and fill five separate fields. The name is also the end of the layout key,
    // as in "SelectLanguage.Czech", and the argument of SelectLanguage, so the spelling must match
    // in all three.
    struct Flag {
        const char* language;
        Object** field;
    };
    const Flag flags[] = {{"English", &language->engFlagPos},
                          {"Czech", &language->czeFlagPos},
                          {"German", &language->gerFlagPos},
                          {"Spanish", &language->espFlagPos},
                          {"Russian", &language->ruFlagPos}};
    for (const Flag& f : flags) {
        const LayoutEntry& flagLook = look[std::string("SelectLanguage.") + f.language];
        engine::Image* img = b.kit.MakeImage(row, flagLook);
        // Copied for the listener, since the table is gone by the time a flag is clicked.
        const std::string name = f.language;
        engine::LayoutKit::AddButton(img, flagLook)->AddListener([language, name] {
            language->SelectLanguage(name);
        });
        *f.field = img->gameObject;
    }
    // Made after the flags, so the frame lies over them, and before SetFlag, which needs both the
    // frame and the flags in place. Without a localization service the frame stays where the
    // layout puts it.
    language->languageHighlight = b.kit.MakeImage(row, look["languageHighlight"])->gameObject;
    if (const engine::Localization* text = b.e.services.localization)
        language->SetFlag(text->CurrentLanguage());
}

// Returns the button that opens the reset question, which is built after the panel.
engine::Button* BuildSettingsPanel(MenuBuild& b) {
    MenuManager* m = b.menu;
    const engine::LayoutFile& layout = b.Layout("settings");
    const LayoutEntry& look = layout["settingsPanel"];
    Object* layer = b.Overlay(look);
    m->settingsPanel = layer;
    b.kit.MakeLabel(layer, look["SettingsTitle"]);
    // The slider names are SoundManager's own constants, so the layout's keys have to follow them;
    // the captions are looked up under the same name with "Caption" added.
    VolumeRow<MuteMusic>(b, layer, layout, SoundManager::kMusicSliderName, "ChangeMusicVolume");
    VolumeRow<MuteSound>(b, layer, layout, SoundManager::kSfxSliderName, "ChangeSoundVolume");
    BuildTutorialSwitch(b, layer, look);
    BuildLanguageRow(b, layer, look["LanguageRow"]);
    engine::Button* reset = b.Button(layer, look["OpenResetConfirm"], {});
    b.Button(layer, look["CloseSettingsPanel"], [m] { m->CloseSettingsPanel(); });
    return reset;
}

// Asked once, on the first start: the name the leaderboards show.
void BuildNamePanel(MenuBuild& b) {
    const LayoutEntry& look = b.Layout("settings")["namePanel"];
    Object* layer = b.Overlay(look);
    // On an object of its own for the same reason as the save question: it has to be awake while
    // its panel is still hidden.
    auto* name = b.e.CreateObject("PlayerName", b.canvas)->AddComponent<PlayerName>();
    name->namePanel = layer;
    b.kit.MakeLabel(layer, look["NameTitle"]);
    b.kit.MakeLabel(layer, look["NamePrompt"]);
    auto* input = b.kit.MakeTextInput(layer, look["NameInput"]);
    Object* field = input->gameObject;
    input->characterLimit = PlayerName::kNameLimit;
    name->inputField = input;
    name->refusalText = b.kit.MakeLabel(layer, look["nameRefusalText"]);
    engine::AudioClipPtr accept = b.sounds.Get("accept");
    name->playAccept = [accept] {
        if (SoundManager::current) SoundManager::current->Play(accept);
    };
    // A refused name shakes the field with the refusal sound, so the tap is not met with silence.
    engine::AudioClipPtr no = b.sounds.Get("refusal");
    name->onRefused = [field, no] {
        if (SoundManager::current) SoundManager::current->Play(no);
        engine::TweenManager& tweens = field->engine().tweens();
        // Three moves that follow each other by their delays: left until 0.06, right from 0.06 to
        // 0.14, back from 0.14 to 0.20. A changed duration needs the later delays changed with it,
        // or the moves overlap. The last one ends at local x 0, so the layout must place the field
        // there, or a refusal would leave it shifted.
        tweens.MoveLocalX(field, -8, 0.06f);
        tweens.MoveLocalX(field, 8, 0.08f).SetDelay(0.06f);
        tweens.MoveLocalX(field, 0, 0.06f).SetDelay(0.14f);
    };
    b.Button(layer, look["AcceptName"], [name] { name->Submit(); });
}

// languageSwitch: built again in a newly chosen language, back on the settings panel at once.
void BuildMenu(engine::Engine& e, const GameContent& content, const LevelCatalogue& levels,
               const engine::SpriteLibrary& sprites, const SoundBank& sounds, const MenuSceneHooks& hooks,
               bool languageSwitch, std::function<void()> rebuildInNewLanguage) {
    // Lives only for this call. Listeners run later, so they must capture the pointers they need,
    // never a reference to b.
    MenuBuild b{e, content, levels, sprites, sounds};
    b.sound = SoundManager::current;
    // First: every text below is fetched in the language it sets.
    auto* language = b.language = e.CreateObject("MultiLanguage")->AddComponent<MultiLanguage>();
    language->ApplyStoredLanguage();
    // The language's name is dropped here: the rebuilt menu picks it up through
    // ApplyStoredLanguage, so it must be stored before this callback runs.
    language->onLanguageChosen = [rebuildInNewLanguage](const std::string&) { rebuildInNewLanguage(); };
    b.saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>();
    b.saves->mapSide = content.settings.gridSize;
    // The URL itself decides the way of loading: an empty one leaves the save manager on the
    // streaming folder.
    b.saves->streamingAssetsByUrl = !hooks.streamingAssetsUrl.empty();
    b.saves->streamingAssetsUrl = hooks.streamingAssetsUrl;
    auto* selector = e.CreateObject("CampaignSelector")->AddComponent<CampaignSelector>();
    // Levels the catalogue has no template for are left out, so the selector's map holds no null
    // entries.
    for (const LevelRecord& r : content.levels)
        if (LevelTemplate* t = levels.Get(r.data.levelID)) selector->levels[r.data.levelID] = t;
    b.canvas = ui::MakeCanvas(e);
    Object* controllers = e.CreateObject("MenuManager", b.canvas);
    b.menu = controllers->AddComponent<MenuManager>();
    b.campaign = controllers->AddComponent<CampaignManager>();
    // The challenge's level has the id -1, apart from the regions, whose ids index lists from 0.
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
    // Has to come before the shop and advert builders, which hang their buttons on the column made
    // here.
    BuildMainColumn(b);
    // A page has no app to leave: without a quit there is no Quit button.
    if (!hooks.quit)
        if (Object* quitButton = e.Find("QuitGame")) quitButton->SetActive(false);
    BuildCampaignPanel(b);
    BuildLoadPanel(b);
    BuildLeaderboardPanel(b);
    BuildChallengePanel(b);
    Object* saveLoss = BuildSaveLossQuestion(b);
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
    // The two managers get the wallet only now, so a builder called above must take b.user and not
    // read it from them.
    b.menu->userManager = b.campaign->userManager = b.user;
    ConnectChallengeWallet(b);
    auto* back = controllers->AddComponent<BackButtonHandlerMenu>();
    // The handler gets plain copies of the pointers, so it is filled after the panels:
    // shopManager, for one, is null until BuildShopPanel has run.
    back->menuManager = b.menu;
    back->shopManager = b.menu->shopManager;
    back->campaignManager = b.campaign;
    back->resetConfirmPanel = resetConfirm;
    back->saveLossPanel = saveLoss;
    if (languageSwitch) {
        b.mainColumn->transform.localPosition.y = FadeInMenu::kRestY;  // no entry slide again
        // Shown directly, without going through OpenSettingsPanel, so the player is back where the
        // language was chosen.
        b.menu->settingsPanel->SetActive(true);
        // The sliders are new objects after the rebuild. The sound manager has to fetch them
        // again, or they would have no tie to the volumes.
        if (SoundManager::current) SoundManager::current->GetSliders();
    }
}

}  // namespace

// Content, levels, sprites and sounds are captured by reference and used at every load of the
// menu, so they must outlive the registered scene. The hooks are copied.
void RegisterMenuScene(engine::Engine& engine, const GameContent& content, const LevelCatalogue& levels,
                       const engine::SpriteLibrary& sprites, const SoundBank& sounds, MenuSceneHooks hooks) {
    // Shared between the loader and the listener it hands out, because the word "language switch"
    // has to survive from one build of the scene to the next.
    auto languageSwitch = std::make_shared<bool>(false);
    engine.RegisterScene(
        kMenuSceneName, [&content, &levels, &sprites, &sounds, hooks, languageSwitch](engine::Engine& e) {
            // Read and cleared in one step. A chosen language sets the flag and loads the scene,
            // this build sees true, and the next ordinary visit, say after a game, sees false and
            // gets its entry slide.
            const bool rebuilt = std::exchange(*languageSwitch, false);
            BuildMenu(e, content, levels, sprites, sounds, hooks, rebuilt, [&e, languageSwitch] {
                *languageSwitch = true;
                e.LoadScene(kMenuSceneName);
            });
        });
}

}  // namespace kemet
