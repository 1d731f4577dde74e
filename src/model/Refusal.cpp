/*
 * Works out which resources a refused action lacked. The single-resource form fills one field of
 * an otherwise zero Costs and hands it to the full comparison, so both follow the same rule.
 */
#include "model/Refusal.h"

#include "model/ResourceCounts.h"

namespace kemet {

// The row order decides the order of the missing entries. With 3 wood against a cost of 5 the
// entry is wood, 2; a count equal to its cost adds none.
Refusal Refusal::ShortOf(const ResourceCounts& have, const Costs& costs) {
    const struct {
        CurrencyType resource;
        int32_t need, have;
    } prices[] = {{CurrencyType::population, costs.population, have.population},
                  {CurrencyType::food, costs.food, have.food},
                  {CurrencyType::wood, costs.wood, have.wood},
                  {CurrencyType::stone, costs.stone, have.stone},
                  {CurrencyType::gold, costs.gold, have.gold},
                  {CurrencyType::faith, costs.faith, have.faith}};
    Refusal r;
    for (const auto& p : prices)
        if (p.need > p.have) r.missing.push_back({p.resource, p.need - p.have});
    return r;
}

Refusal Refusal::ShortOf(const ResourceCounts& have, CurrencyType resource, int32_t need) {
    Costs costs;
    switch (resource) {
        case CurrencyType::population:
            costs.population = need;
            break;
        case CurrencyType::food:
            costs.food = need;
            break;
        case CurrencyType::wood:
            costs.wood = need;
            break;
        case CurrencyType::stone:
            costs.stone = need;
            break;
        case CurrencyType::gold:
            costs.gold = need;
            break;
        case CurrencyType::faith:
            costs.faith = need;
            break;
        // Other currencies leave each cost at 0, which no count of 0 or more falls short of.
        default:
            break;
    }
    return ShortOf(have, costs);
}

}  // namespace kemet
