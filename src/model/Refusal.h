#pragma once
// Why the game said no to the player: what a refused action lacked, so the HUD can say it in a line
// beside the button rather than only shake it.
#include <cstdint>
#include <vector>

#include "model/CurrencyType.h"
#include "model/ResourceCounts.h"

namespace kemet {

enum class RefusalReason {
    Shortfall,      // a price the counts cannot pay; `missing` says what and how much
    FogOutOfReach,  // an unexplored cell with no explored cell beside it
    NotRipe,        // an apple tree whose fruit has not grown back yet
    NotOffered,     // the tile does not offer that action at all
    NoTile,         // an action of a tile while no tile is selected
};

struct Shortfall {
    CurrencyType resource = CurrencyType::population;
    int32_t amount = 0;  // how many more the player needs
    friend bool operator==(const Shortfall&, const Shortfall&) = default;
};

struct Refusal {
    RefusalReason reason = RefusalReason::Shortfall;
    std::vector<Shortfall> missing;  // population to faith, only what is short; empty for other reasons

    // What the counts lack of the costs (population to faith); no missing entry when all are covered.
    static Refusal ShortOf(const ResourceCounts& have, const Costs& costs);
    // A price in one resource (population to faith; any other currency is never short).
    static Refusal ShortOf(const ResourceCounts& have, CurrencyType resource, int32_t need);
    static Refusal Because(RefusalReason reason) { return {reason, {}}; }

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

}  // namespace kemet
