/*
 * Translates resources and currencies to and from their names, and into each other, by searching
 * three small constant tables. Each function returns the first match, or an empty result when
 * there is none, so callers have to handle the empty case. A new enumerator stays unknown here
 * until its row is added.
 */
#include "model/CurrencyType.h"

#include <array>
#include <utility>

namespace kemet {

namespace {

// The views point at string literals, so a returned name stays valid for the whole run.
constexpr std::array<std::pair<ResourceType, std::string_view>, 6> kResourceNames{{
    {ResourceType::Population, "Population"},
    {ResourceType::Food, "Food"},
    {ResourceType::Wood, "Wood"},
    {ResourceType::Stone, "Stone"},
    {ResourceType::Faith, "Faith"},
    {ResourceType::Gold, "Gold"},
}};

// These spellings double as settings keys: changing one would cut the game off from counts already
// stored under it.
constexpr std::array<std::pair<CurrencyType, std::string_view>, 9> kCurrencyNames{{
    {CurrencyType::population, "population"},
    {CurrencyType::food, "food"},
    {CurrencyType::wood, "wood"},
    {CurrencyType::stone, "stone"},
    {CurrencyType::gold, "gold"},
    {CurrencyType::faith, "faith"},
    {CurrencyType::ticket, "ticket"},
    {CurrencyType::house, "house"},
    {CurrencyType::forester, "forester"},
}};

// Pairs of the same resource under its two names; the numbers of faith and gold differ.
constexpr std::array<std::pair<ResourceType, CurrencyType>, 6> kSameResource{{
    {ResourceType::Population, CurrencyType::population},
    {ResourceType::Food, CurrencyType::food},
    {ResourceType::Wood, CurrencyType::wood},
    {ResourceType::Stone, CurrencyType::stone},
    {ResourceType::Faith, CurrencyType::faith},
    {ResourceType::Gold, CurrencyType::gold},
}};

}  // namespace

std::string_view ResourceTypeName(ResourceType type) {
    for (const auto& [value, name] : kResourceNames)
        if (value == type) return name;
    return {};
}

// The match is exact, case included: "Wood" is found, "wood" is not.
std::optional<ResourceType> ResourceTypeFromName(std::string_view name) {
    for (const auto& [value, n] : kResourceNames)
        if (n == name) return value;
    return std::nullopt;
}

std::string_view CurrencyTypeName(CurrencyType type) {
    for (const auto& [value, name] : kCurrencyNames)
        if (value == type) return name;
    return {};
}

std::optional<CurrencyType> CurrencyTypeFromName(std::string_view name) {
    for (const auto& [value, n] : kCurrencyNames)
        if (n == name) return value;
    return std::nullopt;
}

// Goes through the pairs because a cast would mix up two resources: Faith is 4 here, and 4 as a
// CurrencyType is gold.
std::optional<CurrencyType> ToCurrencyType(ResourceType type) {
    for (const auto& [resource, currency] : kSameResource)
        if (resource == type) return currency;
    return std::nullopt;
}

// Ticket, house and forester have no row in the pairs, so they come back as nullopt.
std::optional<ResourceType> ToResourceType(CurrencyType type) {
    for (const auto& [resource, currency] : kSameResource)
        if (currency == type) return resource;
    return std::nullopt;
}

}  // namespace kemet
