#pragma once
// What costs, bonuses, rewards and the player's stock are counted in. The lower-case names are also
// the stored-settings keys of the box and ticket counts.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/ResourceType.h"

namespace kemet {

enum class CurrencyType : int32_t {
    population = 0,
    food = 1,
    wood = 2,
    stone = 3,
    gold = 4,
    faith = 5,
    ticket = 6,
    house = 7,
    forester = 8,
};

// Every value in numeric order.
inline constexpr CurrencyType kCurrencyTypes[] = {
    CurrencyType::population, CurrencyType::food,  CurrencyType::wood,
    CurrencyType::stone,      CurrencyType::gold,  CurrencyType::faith,
    CurrencyType::ticket,     CurrencyType::house, CurrencyType::forester};

// "population" ... "forester"; empty for a number outside the enumeration.
std::string_view CurrencyTypeName(CurrencyType type);
std::optional<CurrencyType> CurrencyTypeFromName(std::string_view name);

// By name: Faith <-> faith, Gold <-> gold. Tickets, houses and foresters are no resource.
std::optional<CurrencyType> ToCurrencyType(ResourceType type);
std::optional<ResourceType> ToResourceType(CurrencyType type);

}  // namespace kemet
