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

void SceneTransferObject::SetBonus(CurrencyType currencyType, int32_t bonus) {
    SetBonusOf(currencyType, bonus);
}

int32_t SceneTransferObject::GetBonus(CurrencyType currencyType) const {
    return BonusOf(currencyType);
}

void SceneTransferObject::RestartBonuses() {
    for (CurrencyType type : kCurrencyTypes)
        SetBonus(type, 0);
    bonusTiles = {};
}

}  // namespace kemet
