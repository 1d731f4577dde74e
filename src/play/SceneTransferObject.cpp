/*
 * Keeps one carrier object alive across scene loads and maps each currency to its bonus field.
 * Awake settles which instance is current, and StatsManager reads the bonuses through that
 * pointer. Setting, getting and resetting a bonus all go through BonusField, so a currency without
 * a case there has no stored bonus.
 */
#include "play/SceneTransferObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace kemet {

SceneTransferObject* SceneTransferObject::current = nullptr;

void SceneTransferObject::Awake() {
    if (current && current != this) {
        // The one carried over from the menu stays; the scene's own copy goes.
        engine().Destroy(gameObject);
        return;
    }
    current = this;
    // Only root objects survive a scene load.
    if (gameObject->parent()) gameObject->SetParent(nullptr);
    gameObject->dontDestroyOnLoad = true;
    bonusTiles.clear();
}

void SceneTransferObject::OnDestroy() {
    // A duplicate that Awake rejected also ends up here, and it must not clear the pointer to the
    // surviving instance.
    if (current == this) current = nullptr;
}

// Templated on Self so that one switch serves both callers: a const object yields const int32_t*,
// a mutable one int32_t*. Every field returned must have populationBonus's type.
template <class Self>
auto SceneTransferObject::BonusField(Self& self, CurrencyType currencyType)
    -> decltype(&self.populationBonus) {
    switch (currencyType) {
        case CurrencyType::population:
            return &self.populationBonus;
        case CurrencyType::food:
            return &self.foodBonus;
        case CurrencyType::wood:
            return &self.woodBonus;
        case CurrencyType::stone:
            return &self.stoneBonus;
        case CurrencyType::gold:
            return &self.goldBonus;
        case CurrencyType::faith:
            return &self.faithBonus;
        case CurrencyType::house:
            return &self.houseBonus;
        case CurrencyType::forester:
            return &self.foresterBonus;
        case CurrencyType::ticket:
            break;
    }
    return nullptr;
}

void SceneTransferObject::SetBonus(CurrencyType currencyType, int32_t bonus) {
    if (int32_t* field = BonusField(*this, currencyType)) *field = bonus;
}

int32_t SceneTransferObject::GetBonus(CurrencyType currencyType) const {
    const int32_t* field = BonusField(*this, currencyType);
    return field ? *field : 0;
}

void SceneTransferObject::RestartBonuses() {
    for (CurrencyType type : kCurrencyTypes)
        SetBonus(type, 0);
    bonusTiles = {};
}

}  // namespace kemet
