#pragma once
// One run of the game on an engine: the surviving objects (level catalogue, scene-transfer object)
// and the scenes, shared by the window and the headless mode.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "scenes/LevelCatalogue.h"

namespace kemet {

class AppServices;

class GameSession {
  public:
    // quit: what the title screen's quit button does.
    GameSession(engine::Engine& engine, AppServices& services, std::function<void()> quit);

    // Loads the first scene.
    void Begin();
    LevelCatalogue& levels() { return *levels_; }
    // Continuing from the load panel: the campaign save, read by the menu's save manager, is resumed.
    // False with the reason when there is nothing to continue.
    bool ContinueCampaign(std::string* error);
    engine::Engine& engine() { return engine_; }
    AppServices& services() { return services_; }

  private:
    engine::Engine& engine_;
    AppServices& services_;
    std::unique_ptr<LevelCatalogue> levels_;
};

}  // namespace kemet
