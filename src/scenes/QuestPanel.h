#pragma once
// The quest panel of the game scene: a plate that slides out from the left edge with the level's quest
// and its progress, and the tab that stays on screen to toggle it.
#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

class GameManager;
class MainQuest;
class QuestDisplay;
class StatsManager;

// mainQuest may be null (the panel then stays empty until a quest is shown).
// From the "QuestPanel" entry of the game screen's layout (play.json).
QuestDisplay* BuildQuestPanel(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                              const engine::LayoutFile& layout, GameManager* game, const StatsManager* stats,
                              MainQuest* mainQuest);

}  // namespace kemet
