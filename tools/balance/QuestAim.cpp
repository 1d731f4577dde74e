/*
 * Joins a quest's name, the thing WhatQuestCounts finds for it and its per-game aim into one
 * value.
 */
#include "balance/QuestAim.h"

namespace kemet::balance {

std::optional<QuestAim> AimOf(const QuestRule& quest) {
    const std::optional<QuestThing> thing = WhatQuestCounts(quest.questName);
    if (!thing) return std::nullopt;
    return QuestAim{quest.questName, *thing, quest.AimOfAGame()};
}

}  // namespace kemet::balance
