#pragma once
// One designer-made daily or weekly quest of the pools the menu draws from.
#include <cstdint>
#include <string>

namespace kemet {

struct QuestEntry {
    std::string questName;         // stem of its stored progress and claim keys
    int32_t goalCount = 0;         // the target
    int32_t scarabReward = 0;      // daily: scarabs paid; weekly: the wheel spins shown
    std::string picture;           // sprite name
    std::string questDescription;  // localization key; "%" stands for the target
    // The first region of the campaign where its thing can be done ("saqqara"), and its level id: the
    // quest is drawn only for a player who can play that region.
    std::string firstRegion;
    int32_t firstLevel = 0;
};

}  // namespace kemet
