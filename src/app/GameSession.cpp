/*
 * Wires the engine, the app services and the menu and game scenes into one run, then starts or
 * continues levels through the menu's own controllers. Construction registers the scenes, and
 * Begin loads the menu, where the start and continue calls find those controllers. When such a
 * call cannot go ahead it writes the reason through `error`, which must not be null, and returns
 * false; on success it has passed the game scene's name to a controller. Saving the level in play
 * goes through the game scene's in-game menu instead.
 */
#include "app/GameSession.h"

#include "app/AppServices.h"
#include "meta/CampaignManager.h"
#include "meta/SingleCampaign.h"
#include "persistence/SaveManager.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "sound/SoundManager.h"
#include "ui/InGameMenu.h"
#include "ui/MenuManager.h"

namespace kemet {

GameSession::GameSession(engine::Engine& engine, AppServices& services, std::function<void()> quit)
    : engine_(engine), services_(services) {
    services.Attach(engine);
    // Built before the scenes are registered, because the menu registration below takes a
    // reference to it.
    levels_ = std::make_unique<LevelCatalogue>(engine, services.content());
    MenuSceneHooks menuHooks;
    menuHooks.quit = std::move(quit);
    menuHooks.streamingAssetsUrl = services.streamingUrl();
    RegisterMenuScene(engine, services.content(), *levels_, services.sprites(), services.sounds(), menuHooks);
    GameSceneHooks hooks;
    hooks.withStories = services.stories();
    hooks.streamingAssetsUrl = services.streamingUrl();
    hooks.onSaveFailed = [this](const std::string& why) {
        // The member is read when a save fails, so a handler may be set after construction; with
        // none set the failure is dropped here. The hook holds `this`, so the session must stay in
        // place while the game scene can run.
        if (onSaveFailed) onSaveFailed(why);
    };
    RegisterGameScene(engine, services.content(), services.sprites(), services.sounds(), hooks);
    // One sound manager for the whole run; it keeps its channels and volumes across scenes.
    engine.Build([&] {
        auto* sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
        sound->menuMusic = services.sounds().Get("menuTheme");
        sound->themeMusic = services.sounds().Get("gameTheme");
        sound->clickSound = services.sounds().Get("click");
    });
}

bool GameSession::SaveLevelInPlay() {
    if (engine_.sceneName() != kGameSceneName) return true;
    InGameMenu* menu = engine_.FindComponent<InGameMenu>(true);
    // A game scene without this menu counts as having no save due, so the caller sees success.
    return menu ? menu->SaveOnLeaving() : true;
}

void GameSession::Begin() {
    engine_.LoadSceneNow(kMenuSceneName);
    // The menu as a player first sees it: its start steps have run (the name panel is up).
    engine_.Step(0);
}

namespace {

// The menu's controllers, or the reason there are none.
bool InMenu(engine::Engine& e, CampaignManager*& campaign, MenuManager*& menu, std::string* error) {
    if (e.sceneName() == kGameSceneName) {
        *error = "a level is running: quit to the menu first";
        return false;
    }
    // One of the two may still be null when this returns false, so callers use them only after
    // true.
    campaign = CampaignManager::current;
    menu = e.FindComponent<MenuManager>(true);
    if (!campaign || !menu) {
        *error = "the menu is not loaded";
        return false;
    }
    return true;
}

}  // namespace

bool GameSession::StartCampaignLevel(int32_t levelID, std::string* error) {
    // Asked before the menu check, so an unknown id is reported as such even while a level is
    // running.
    if (!levels_->HasCampaignLevel(levelID)) {
        *error = "no campaign level " + std::to_string(levelID);
        return false;
    }
    CampaignManager* campaign = nullptr;
    MenuManager* menu = nullptr;
    if (!InMenu(engine_, campaign, menu, error)) return false;
    SingleCampaign* region = campaign->RegionOf(levelID);
    if (!region) {
        *error = "no campaign level " + std::to_string(levelID);
        return false;
    }
    // StartCampaign is given only the scene name, so the region has to be selected before it.
    region->SelectCampaign();
    menu->StartCampaign(kGameSceneName);
    return true;
}

bool GameSession::StartChallenge(std::string* error) {
    CampaignManager* campaign = nullptr;
    MenuManager* menu = nullptr;
    if (!InMenu(engine_, campaign, menu, error)) return false;
    menu->ChallangePanelOpen();
    // An empty reason means the start is allowed, and control falls through to the real start
    // below.
    if (std::string why = menu->ChallengeStartRefusal(); !why.empty()) {
        menu->StartChallenge(kGameSceneName);  // refused as the button is: the shake, nothing taken
        *error = "the challenge cannot be started: " + why;
        return false;
    }
    menu->StartChallenge(kGameSceneName);
    return true;
}

bool GameSession::ContinueCampaign(std::string* error) {
    return ContinueSave(true, error);
}

bool GameSession::ContinueChallenge(std::string* error) {
    return ContinueSave(false, error);
}

// Shared by both continue calls: true picks the campaign save, false the challenge save, and the
// same flag words the errors, as in "no saved challenge".
bool GameSession::ContinueSave(bool campaignSave, std::string* error) {
    CampaignManager* campaign = nullptr;
    MenuManager* menu = nullptr;
    if (!InMenu(engine_, campaign, menu, error)) return false;
    const std::string what = campaignSave ? "campaign game" : "challenge";
    SaveManager* saves = campaign->saveManager;
    if (!saves || !saves->CampaignSaveExist(campaignSave)) {
        *error = "no saved " + what;
        return false;
    }
    campaign->OpenLoadLevelPanel(campaignSave);
    // Opening the panel returns no status; an unset savedGame is how a save that could not be
    // resumed shows.
    if (!campaign->savedGame) {
        const SaveManager::Refusal& refusal = saves->lastRefusal();
        if (refusal.fault.empty()) {
            *error = "the saved " + what + " could not be continued: its week has no challenge record";
            return false;
        }
        *error =
            "the saved " + what + " could not be continued (" + refusal.fault + ")" +
            (refusal.setAside ? "; it was set aside" : "; it could not be set aside either, see the log");
        return false;
    }
    // Takes no save flag: which save is resumed was settled when the panel was opened above.
    campaign->LoadCampaign(kGameSceneName);
    return true;
}

}  // namespace kemet
