#pragma once
// The kinds of prize on a spin wheel's sectors, and the stored count each one grows: the scarab balance
// or one of the shop's box counts.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/CurrencyType.h"

namespace kemet {

enum class Reward : int32_t {
    Ticket = 0,
    Scarab = 1,
    Forester = 2,
    House = 3,
    Food = 4,
    Wood = 5,
};

inline constexpr Reward kRewards[] = {Reward::Ticket, Reward::Scarab, Reward::Forester,
                                      Reward::House,  Reward::Food,   Reward::Wood};

// "Ticket" ... "Wood"; empty for a number outside the enumeration.
std::string_view RewardName(Reward reward);
std::optional<Reward> RewardFromName(std::string_view name);
// The box kind a prize adds to; none for scarabs (they go to the balance) and unknown numbers.
std::optional<CurrencyType> RewardBox(Reward reward);

}  // namespace kemet
