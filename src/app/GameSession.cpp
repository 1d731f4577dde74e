#include "app/GameSession.h"

#include "app/AppServices.h"
#include "persistence/SaveManager.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"
#include "ui/SoundManager.h"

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
    RegisterGameScene(engine, services.content(), services.sprites(), services.sounds());
    // One sound manager for the whole run; it keeps its channels and volumes across scenes.
    engine.Build([&] {
        auto* sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
        sound->menuMusic = services.sounds().Get("menuTheme");
        sound->themeMusic = services.sounds().Get("gameTheme");
        sound->clickSound = services.sounds().Get("click");
    });
}

void GameSession::Begin() {
    engine_.LoadSceneNow(kTitleSceneName);
}

}  // namespace kemet
