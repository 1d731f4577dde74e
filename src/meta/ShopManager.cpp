/*
 * Keeps the shop's labels and the wallet display in step with the counts the user manager holds.
 * No count is cached here: each query asks the user manager, and answers 0 without one. A purchase
 * grows the count first and refreshes the display afterwards, so a failed one changes no label.
 */
#include "meta/ShopManager.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

ShopManager* ShopManager::current = nullptr;

void ShopManager::Awake() {
    current = this;
}

void ShopManager::OnDestroy() {
    // A newer shop may have set the pointer in its Awake before this one is destroyed; clearing it
    // unchecked would lose that one.
    if (current == this) current = nullptr;
}

void ShopManager::Play(const engine::AudioClipPtr& clip) const {
    if (soundManager && clip) soundManager->Play(clip);
}

int32_t ShopManager::Scarabs() const {
    return userManager ? userManager->LoadScarabCount() : 0;
}

int32_t ShopManager::OwnedCount(CurrencyType type) const {
    return userManager ? userManager->LoadResourceCount(type) : 0;
}

// Self is the const or the plain class, so one switch serves both the reader and the setter. It
// returns the field's address, not the label, which lets SetCountText fill a field that is still
// null.
template <class Self>
auto ShopManager::CountField(Self& self, CurrencyType type) -> decltype(&self.ticketCountText) {
    switch (type) {
        case CurrencyType::ticket:
            return &self.ticketCountText;
        case CurrencyType::house:
            return &self.houseCountText;
        case CurrencyType::forester:
            return &self.foresterCountText;
        case CurrencyType::population:
            return &self.populationCountText;
        case CurrencyType::food:
            return &self.foodCountText;
        case CurrencyType::wood:
            return &self.woodCountText;
        case CurrencyType::stone:
            return &self.stoneCountText;
        case CurrencyType::gold:
            return &self.goldCountText;
        case CurrencyType::faith:
            return &self.faithCountText;
    }
    // Reached for a number outside the cases; both callers test for this null before they
    // dereference.
    return nullptr;
}

engine::Label* ShopManager::CountText(CurrencyType type) const {
    engine::Label* const* field = CountField(*this, type);
    return field ? *field : nullptr;
}

void ShopManager::SetCountText(CurrencyType type, engine::Label* label) {
    if (engine::Label** field = CountField(*this, type)) *field = label;
}

void ShopManager::UpdateBoxCounts() {
    // A new kind needs an entry here as well as a case in CountField, or its label is not
    // refreshed.
    for (CurrencyType type : {CurrencyType::ticket, CurrencyType::house, CurrencyType::forester,
                              CurrencyType::population, CurrencyType::food, CurrencyType::wood,
                              CurrencyType::stone, CurrencyType::gold, CurrencyType::faith})
        if (engine::Label* label = CountText(type)) label->text = std::to_string(OwnedCount(type));
}

bool ShopManager::BuyBox(CurrencyType type) {
    // No price is compared here: the result of AddResource alone decides whether the purchase
    // counts.
    if (!userManager || !userManager->AddResource(type, 1)) return false;
    userManager->UpdateScarabCount();
    Play(buySound);
    UpdateBoxCounts();
    return true;
}

int32_t ShopManager::GetBoxBonus(CurrencyType type) const {
    return BonusOf(type);
}

void ShopManager::SetBoxBonus(CurrencyType type, int32_t bonus) {
    SetBonusOf(type, bonus);
}

void ShopManager::CloseDetailPanel() {
    if (detailPanel) detailPanel->SetActive(false);
    Play(clickSound);
}

}  // namespace kemet
