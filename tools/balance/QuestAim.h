#pragma once
// A daily or weekly quest the bot plays for first, before the level's goal: what raises its counter
// (the game's own table of what each counter counts), and how far this game is to take it.
#include <cstdint>
#include <optional>
#include <string>

#include "balance/RuleBook.h"
#include "scenes/QuestReach.h"

namespace kemet::balance {

struct QuestAim {
    std::string questName;  // the stored counter's stem
    QuestThing thing;
    int32_t aim = 1;
};

// The aim of one game of the quest (all of a daily one, a day's share of a weekly one); null for a
// counter the game does not raise.
std::optional<QuestAim> AimOf(const QuestRule& quest);

}  // namespace kemet::balance
