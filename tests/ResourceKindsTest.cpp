// The resource kinds the bonuses are counted in: fixed numbers, and conversions to and from currencies
// by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "model/CurrencyType.h"
#include "model/ResourceType.h"

namespace kemet {
namespace {

// Typed out again on purpose: the currency names are the stored keys of the box and ticket counts, and
// gold and faith carry swapped numbers in the two kinds; a renumbering or a conversion by number
// instead of by name would pay a bonus or a box in the wrong resource.
TEST(ResourceKindsTest, NumbersAreFixedAndConversionsGoByName) {
    struct Case {
        ResourceType resource;
        int32_t resourceNumber;
        CurrencyType currency;
        int32_t currencyNumber;
        const char* name;
    };
    const Case cases[] = {{ResourceType::Population, 0, CurrencyType::population, 0, "population"},
                          {ResourceType::Food, 1, CurrencyType::food, 1, "food"},
                          {ResourceType::Wood, 2, CurrencyType::wood, 2, "wood"},
                          {ResourceType::Stone, 3, CurrencyType::stone, 3, "stone"},
                          {ResourceType::Faith, 4, CurrencyType::faith, 5, "faith"},
                          {ResourceType::Gold, 5, CurrencyType::gold, 4, "gold"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.resource), c.resourceNumber);
        EXPECT_EQ(static_cast<int32_t>(c.currency), c.currencyNumber);
        EXPECT_EQ(ToCurrencyType(c.resource), c.currency) << c.name;
        EXPECT_EQ(ToResourceType(c.currency), c.resource) << c.name;
        EXPECT_EQ(CurrencyTypeName(c.currency), c.name);
        EXPECT_EQ(CurrencyTypeFromName(c.name), c.currency);
        // Checks the round trip through the resource's name, not its spelling.
        EXPECT_EQ(ResourceTypeFromName(ResourceTypeName(c.resource)), c.resource);
    }
    // These currencies have no matching resource, so the conversion yields an empty optional.
    for (CurrencyType notAResource : {CurrencyType::ticket, CurrencyType::house, CurrencyType::forester})
        EXPECT_EQ(ToResourceType(notAResource), std::nullopt);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::ticket), 6);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::house), 7);
    EXPECT_EQ(static_cast<int32_t>(CurrencyType::forester), 8);
    EXPECT_EQ(CurrencyTypeFromName("scarab"), std::nullopt);
    // Resources end at 5, so 6 is the first number past them, although 6 is a valid currency, the
    // ticket.
    EXPECT_EQ(ToCurrencyType(static_cast<ResourceType>(6)), std::nullopt);
}

}  // namespace
}  // namespace kemet
