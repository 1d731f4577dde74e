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
    // quit: what the menu's Quit button does (the app ends).
    GameSession(engine::Engine& engine, AppServices& services, std::function<void()> quit);

    // Loads the menu.
    void Begin();
    LevelCatalogue& levels() { return *levels_; }
    // What the menu's campaign start does, for a region chosen by id whatever its state (as a debug
    // run opens every region): a new game with the chosen boxes. Only from the menu; false with the
    // reason otherwise.
    bool StartCampaignLevel(int32_t levelID, std::string* error);
    // Continuing from the menu's load panel: the campaign save is resumed. False with the reason when
    // there is nothing to continue (an unreadable save is set aside, as the panel does).
    bool ContinueCampaign(std::string* error);
    // What the challenge panel's start does: this week's challenge for one ticket and the chosen
    // boxes. False with the reason when it is refused (no ticket, no challenge this week).
    bool StartChallenge(std::string* error);
    // The challenge save continued from its load panel, with the record of the week it was started in.
    bool ContinueChallenge(std::string* error);
    engine::Engine& engine() { return engine_; }
    // Told of every save that failed in a game scene (the headless driver fails the command that saved).
    std::function<void(const std::string&)> onSaveFailed;
    // What quitting to the menu does to the level in play (saving it, or clearing the saves after a
    // victory), for a close of the window, a stop signal or the app going to the background. False
    // when a save was due and failed; true when nothing is in play.
    bool SaveLevelInPlay();
    AppServices& services() { return services_; }

  private:
    bool ContinueSave(bool campaignSave, std::string* error);

    engine::Engine& engine_;
    AppServices& services_;
    std::unique_ptr<LevelCatalogue> levels_;
};

}  // namespace kemet
