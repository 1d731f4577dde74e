#pragma once
// The eight start bonuses, one per box kind: what one box of each kind adds (the shop) and what the
// chosen boxes add to the level about to start (the menu's hand-over). A positive value also marks a
// chosen box; house and forester boxes bring tiles, which travel separately.
#include <cstdint>

#include "model/CurrencyType.h"

namespace kemet {

struct StartBonuses {
    int32_t populationBonus = 0;
    int32_t foodBonus = 0;
    int32_t woodBonus = 0;
    int32_t stoneBonus = 0;
    int32_t goldBonus = 0;
    int32_t faithBonus = 0;
    int32_t houseBonus = 0;
    int32_t foresterBonus = 0;

    // The field of a box kind; null for tickets and values outside the enumeration.
    int32_t* BonusField(CurrencyType type);
    const int32_t* BonusField(CurrencyType type) const;
    // Tickets and values outside the enumeration read as 0 and take no value.
    int32_t BonusOf(CurrencyType type) const;
    void SetBonusOf(CurrencyType type, int32_t bonus);
};

}  // namespace kemet
