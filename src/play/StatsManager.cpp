/*
 * Fills the six resource counts, either from the level's start amounts plus the carried bonuses or
 * from a saved game. SetResources chooses between debug and scenario values, while
 * SetResourcesFromLoad is a separate entry that applies neither bonuses nor the debug amount. Each
 * path assigns instead of adding, so a repeated call doesn't stack, and the progress counters are
 * left alone.
 */
#include "play/StatsManager.h"

#include "engine/core/Log.h"
#include "model/SaveData.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"

namespace kemet {

StatsManager* StatsManager::current = nullptr;

void StatsManager::Awake() {
    current = this;
}

void StatsManager::OnDestroy() {
    if (current == this) current = nullptr;
}

void StatsManager::SetResources(const LevelTemplate& level) {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (transfer && transfer->debug) {
        population = food = wood = stone = gold = faith = kDebugAmount;
        return;
    }
    SetResourcesForScenario(level);
}

void StatsManager::SetResourcesForScenario(const LevelTemplate& level) {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Without a transfer object each bonus counts as 0. A foodStart of 50 with a food bonus of 20
    // gives 70.
    auto bonus = [transfer](CurrencyType type) { return transfer ? transfer->GetBonus(type) : 0; };
    population = level.populationStart + bonus(CurrencyType::population);
    food = level.foodStart + bonus(CurrencyType::food);
    wood = level.woodStart + bonus(CurrencyType::wood);
    stone = level.stoneStart + bonus(CurrencyType::stone);
    gold = level.goldStart + bonus(CurrencyType::gold);
    faith = level.faithStart + bonus(CurrencyType::faith);
}

void StatsManager::SetResourcesFromLoad() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !transfer->savedGame) {
        engine::Log::Warning("No saved game to restore the resources from");
        return;
    }
    const SaveData& save = *transfer->savedGame;
    population = save.popCount;
    food = save.foodCount;
    wood = save.woodCount;
    stone = save.stoneCount;
    gold = save.goldCount;
    faith = save.faithCount;
}

}  // namespace kemet
