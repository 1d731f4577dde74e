/*
 * Converts prize kinds to names and back through one shared table, so the two directions cannot
 * disagree, and maps a prize to the shop box it fills.
 */
#include "meta/Reward.h"

#include <array>
#include <utility>

namespace kemet {

namespace {

constexpr std::array<std::pair<Reward, std::string_view>, 6> kNames{{
    {Reward::Ticket, "Ticket"},
    {Reward::Scarab, "Scarab"},
    {Reward::Forester, "Forester"},
    {Reward::House, "House"},
    {Reward::Food, "Food"},
    {Reward::Wood, "Wood"},
}};

}  // namespace

std::string_view RewardName(Reward reward) {
    for (const auto& [value, name] : kNames)
        if (value == reward) return name;
    return {};
}

// The match is exact, case included: "Food" gives Reward::Food, while "food" gives nothing.
std::optional<Reward> RewardFromName(std::string_view name) {
    for (const auto& [value, n] : kNames)
        if (n == name) return value;
    return std::nullopt;
}

std::optional<CurrencyType> RewardBox(Reward reward) {
    switch (reward) {
        case Reward::Ticket:
            return CurrencyType::ticket;
        case Reward::Forester:
            return CurrencyType::forester;
        case Reward::House:
            return CurrencyType::house;
        case Reward::Food:
            return CurrencyType::food;
        case Reward::Wood:
            return CurrencyType::wood;
        // Leaves the switch to share the empty result with numbers outside the enumeration.
        case Reward::Scarab:
            break;
    }
    return std::nullopt;
}

}  // namespace kemet
