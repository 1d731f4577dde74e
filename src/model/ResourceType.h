#pragma once
// The six resources as the floating indicators and the challenge goals name them. Faith and gold sit
// the other way round from CurrencyType, so convert by name (CurrencyType.h), never by number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kemet {

enum class ResourceType : int32_t {
    Population = 0,
    Food = 1,
    Wood = 2,
    Stone = 3,
    Faith = 4,
    Gold = 5,
};

inline constexpr ResourceType kResourceTypes[] = {ResourceType::Population, ResourceType::Food,
                                                  ResourceType::Wood,       ResourceType::Stone,
                                                  ResourceType::Faith,      ResourceType::Gold};

// "Population" ... "Gold"; empty for a number outside the enumeration.
std::string_view ResourceTypeName(ResourceType type);
std::optional<ResourceType> ResourceTypeFromName(std::string_view name);

}  // namespace kemet
