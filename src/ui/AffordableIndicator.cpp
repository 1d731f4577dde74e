#include "ui/AffordableIndicator.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/StatsManager.h"

namespace kemet {

void AffordableIndicator::ApplyCost(int32_t pop, int32_t food, int32_t wood, int32_t stone, int32_t gold,
                                    int32_t faith) {
    populationCost = pop;
    foodCost = food;
    woodCost = wood;
    stoneCost = stone;
    goldCost = gold;
    faithCost = faith;
}

bool AffordableIndicator::Affordable() const {
    const StatsManager* s = StatsManager::current;
    if (!s) return true;
    return s->population >= populationCost && s->food >= foodCost && s->wood >= woodCost &&
           s->stone >= stoneCost && s->gold >= goldCost && s->faith >= faithCost;
}

void AffordableIndicator::Refresh() {
    const bool affordable = Affordable();
    if (auto* label = gameObject->GetComponent<engine::Label>())
        label->style.color = affordable ? engine::Color::White() : kUnaffordable;
    if (buildButton) buildButton->sprite = affordable ? buyButton : noBuyButton;
}

}  // namespace kemet
