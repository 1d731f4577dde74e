#include "app/GameSession.h"

#include "app/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"

namespace kemet {

GameSession::GameSession(engine::Engine& engine, AppServices& services, std::function<void()> quit)
    : engine_(engine), services_(services) {
    services.Attach(engine);
    levels_ = std::make_unique<LevelCatalogue>(engine, services.content());
    RegisterTitleScene(engine, services.sprites(), services.localization(), std::move(quit));
    RegisterGameScene(engine, services.content(), services.sprites());
}

void GameSession::Begin() {
    engine_.LoadSceneNow(kTitleSceneName);
}

}  // namespace kemet
