#pragma once
// The game scene's score sender, wired to the game controller's victory and the save manager's queue.
#include "engine/core/Engine.h"

namespace kemet {

class GameManager;
class SaveManager;
class SendScore;

SendScore* BuildScoreSender(engine::Engine& e, GameManager* game, SaveManager* saves);

}  // namespace kemet
