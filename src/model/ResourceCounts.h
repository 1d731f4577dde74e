#pragma once
// The player's six resource counts in the level in play, and the progress counters that quests and the
// tutorial read. The stats manager carries them; tiles pay from them and produce into them.
#include <cstdint>

namespace kemet {

// The six resource costs of one action, in counter order.
struct Costs {
    int32_t population = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t gold = 0;
    int32_t faith = 0;
};

struct ResourceCounts {
    int32_t population = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t gold = 0;
    int32_t faith = 0;
    int32_t villas = 0;
    int32_t explored = 0;
    int32_t choppedTrees = 0;
    int32_t slums = 0;
    int32_t wheats = 0;
    int32_t sawmills = 0;

    // Every one of the six counts is at least its cost.
    bool Covers(const Costs& c) const {
        return population >= c.population && food >= c.food && wood >= c.wood && stone >= c.stone &&
               gold >= c.gold && faith >= c.faith;
    }
};

}  // namespace kemet
