#pragma once
// The menu's choice carried into the game scene: the level, the saved game to resume, the challenge
// record and the start bonuses. One instance lives for the whole process; a copy that wakes in a
// later scene removes itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "model/CurrencyType.h"
#include "model/StartBonuses.h"
#include "model/TileType.h"

namespace kemet {

class LevelTemplate;
struct SaveData;
struct ChallengeMapData;

// The bonus fields (populationBonus ... foresterBonus) are StartBonuses.
class SceneTransferObject : public engine::Component, public StartBonuses {
  public:
    static SceneTransferObject* current;

    LevelTemplate* currentLevelTemplate = nullptr;  // never owned: the level catalogue outlives both scenes
    std::shared_ptr<SaveData> savedGame;            // null: make a new map
    std::shared_ptr<ChallengeMapData> challengeData;
    std::vector<TileType> bonusTiles;  // placed around the main building, consumed from the front
    bool debug = false;                // every resource at 1000, bonuses ignored
    bool isChallenge = false;
    // The board of the day a challenge was begun (the week id the menu showed), set where it is begun
    // or continued; 0 while unknown. Its result goes to today's board while its week lasts, to this one
    // after.
    int32_t challengeWeekID = 0;
    // The ISO week and week-year of the challenge being played (the week it was started in, for a
    // continued save); 0 until a challenge is chosen.
    int32_t challengeWeek = 0;
    int32_t challengeWeekYear = 0;
    // Set when a won campaign game is left, so the menu opens on the way on; the menu clears it.
    LevelTemplate* lastWonLevel = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The template of the level handed over to the game scene; null before the menu has chosen one.
    static LevelTemplate* LevelInPlay() { return current ? current->currentLevelTemplate : nullptr; }

    // Tickets and values outside the enumeration are ignored (SetBonus) or read as 0 (GetBonus).
    void SetBonus(CurrencyType currencyType, int32_t bonus);
    int32_t GetBonus(CurrencyType currencyType) const;
    // Every bonus to 0, in numeric order of the currencies, and an empty bonusTiles list.
    void RestartBonuses();
};

}  // namespace kemet
