#include "app/GameSession.h"

#include "app/AppServices.h"
#include "model/SaveData.h"
#include "persistence/SaveManager.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"
#include "sound/SoundManager.h"
#include "ui/InGameMenu.h"

namespace kemet {

GameSession::GameSession(engine::Engine& engine, AppServices& services, std::function<void()> quit)
    : engine_(engine), services_(services) {
    services.Attach(engine);
    levels_ = std::make_unique<LevelCatalogue>(engine, services.content());
    const int32_t mapSide = services.content().settings.gridSize;
    RegisterTitleScene(engine, services.sprites(), services.localization(), std::move(quit),
                       [mapSide](engine::Engine& e) {
                           e.CreateObject("SaveManager")->AddComponent<SaveManager>()->mapSide = mapSide;
                       });
    GameSceneHooks hooks;
    hooks.onSaveFailed = [this](const std::string& why) {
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
    return menu ? menu->SaveOnLeaving() : true;
}

void GameSession::Begin() {
    engine_.LoadSceneNow(kTitleSceneName);
}

bool GameSession::ContinueCampaign(std::string* error) {
    if (engine_.sceneName() == kGameSceneName) {
        *error = "a level is running: quit to the menu first";
        return false;
    }
    SaveManager* saves = SaveManager::current;
    if (!saves) {
        *error = "no save manager in this scene";
        return false;
    }
    if (!saves->CampaignSaveExist(true)) {
        *error = "no saved campaign game";
        return false;
    }
    std::optional<SaveData> save = saves->LoadLevel(true);
    if (!save) {
        const SaveManager::Refusal& refusal = saves->lastRefusal();
        *error =
            "the saved campaign game could not be read (" + refusal.fault + ")" +
            (refusal.setAside ? "; it was set aside" : "; it could not be set aside either, see the log");
        return false;
    }
    if (!levels_->HasCampaignLevel(save->levelID)) {
        // Unplayable however often it is tried: out of the way like any unreadable save.
        const std::string fault =
            "it names level " + std::to_string(save->levelID) + ", which is not in the campaign";
        const bool aside = saves->SetAsideSave(true, fault);
        *error = "the saved campaign game " + fault + (aside ? "; it was set aside" : "");
        return false;
    }
    saves->SetSavedGameDescription(*save);
    return levels_->ContinueCampaign(*save);
}

}  // namespace kemet
