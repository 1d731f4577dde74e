/*
 * Maps a currency kind to its bonus field in one switch, which the reading and writing methods
 * share, so a new box kind needs its field and one case here.
 */
#include "model/StartBonuses.h"

namespace kemet {

int32_t* StartBonuses::BonusField(CurrencyType type) {
    // Borrows the const overload to keep a single switch; casting const away is sound because this
    // object is not const here.
    return const_cast<int32_t*>(static_cast<const StartBonuses&>(*this).BonusField(type));
}

const int32_t* StartBonuses::BonusField(CurrencyType type) const {
    switch (type) {
        case CurrencyType::population:
            return &populationBonus;
        case CurrencyType::food:
            return &foodBonus;
        case CurrencyType::wood:
            return &woodBonus;
        case CurrencyType::stone:
            return &stoneBonus;
        case CurrencyType::gold:
            return &goldBonus;
        case CurrencyType::faith:
            return &faithBonus;
        case CurrencyType::house:
            return &houseBonus;
        case CurrencyType::forester:
            return &foresterBonus;
        case CurrencyType::ticket:
            break;
    }
    // Reached by tickets and by numbers that match no case.
    return nullptr;
}

int32_t StartBonuses::BonusOf(CurrencyType type) const {
    const int32_t* field = BonusField(type);
    return field ? *field : 0;
}

void StartBonuses::SetBonusOf(CurrencyType type, int32_t bonus) {
    if (int32_t* field = BonusField(type)) *field = bonus;
}

}  // namespace kemet
