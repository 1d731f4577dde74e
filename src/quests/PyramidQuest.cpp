/*
 * Reports wonder progress from the game controller alone, or "0/0" when there is none.
 */
#include "quests/PyramidQuest.h"

#include "play/GameManager.h"

namespace kemet {

std::string PyramidQuest::UpdateGoal(const QuestSources& sources) const {
    if (!sources.game) return Progress(0, 0);
    return Progress(sources.game->currentWonderTiles, sources.game->objectiveWonderTiles);
}

}  // namespace kemet
