#pragma once
// The six resources as the bot counts them, in the order the HUD shows them.
#include <array>
#include <cstdint>
#include <string>

namespace kemet::balance {

enum Resource : int { kPopulation = 0, kFood, kWood, kStone, kGold, kFaith, kResourceCount };

using Amounts = std::array<int32_t, kResourceCount>;
// Per second of game time.
using Rates = std::array<double, kResourceCount>;

inline const char* ResourceName(int r) {
    static const char* const names[kResourceCount] = {"population", "food", "wood", "stone", "gold", "faith"};
    return r >= 0 && r < kResourceCount ? names[r] : "?";
}

// "15 population, 60 wood": the non-zero amounts, or "nothing".
std::string DescribeAmounts(const Amounts& a);

// Every price is in hand; a resource the price does not ask for may even be short (held back).
inline bool Covers(const Amounts& have, const Amounts& cost) {
    for (int r = 0; r < kResourceCount; ++r)
        if (cost[r] > 0 && have[r] < cost[r]) return false;
    return true;
}

}  // namespace kemet::balance
