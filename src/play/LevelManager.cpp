/*
 * Hands the data of the level in play to the rest of the scene. Awake takes the template from
 * SceneTransferObject and words the goal line; Start passes the same template to the resource
 * counts, the disaster timers and the goals. The other methods serve the map build: start position
 * and tile chances before tiles are drawn, sacred grounds once the board stands, the saved clock
 * when a game is resumed. They share currentLevelTemplate, and the methods that read it do nothing
 * while it is null.
 */
#include "play/LevelManager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "board/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/SaveData.h"
#include "play/GameHooks.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"

namespace kemet {

void LevelManager::Awake() {
    currentLevelTemplate = SceneTransferObject::LevelInPlay();
    if (!currentLevelTemplate) {
        engine::Log::Error("The game scene started without a level template");
        return;
    }
    AssignLevelObjective();
}

void LevelManager::Start() {
    // Awake has already logged the missing template, so this return is silent.
    if (!currentLevelTemplate) return;
    const LevelTemplate& level = *currentLevelTemplate;
    // Each receiver is tested on its own, so one that is not wired does not keep the others from
    // being seeded.
    if (statsManager)
        statsManager->SetResources(level);
    else
        engine::Log::Error("LevelManager: no StatsManager to seed the resources");
    if (disasterTimers)
        disasterTimers->SetDisasterTimes(level.disasterTime, level.startDisasterTime);
    else
        engine::Log::Error("LevelManager: no disaster engine to seed the timers");
    if (goals)
        goals->SetGoal();
    else
        engine::Log::Error("LevelManager: no game controller to take the goals");
}

void LevelManager::AssignLevelObjective() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // The challenge's goal line comes from its week's record, which the scene words.
    if (transfer && transfer->isChallenge) return;
    if (!currentLevelTemplate || !objectiveDescription) return;
    const engine::Localization* loc = engine().services.localization;
    const std::string& key = currentLevelTemplate->levelObjective;
    objectiveDescription->text = engine::Localize(loc, key);
}

void LevelManager::AssignStartingPosition() {
    MapManager* map = mapManager;
    if (!currentLevelTemplate || !map) return;
    const LevelTemplate& level = *currentLevelTemplate;
    map->startPosX = level.startingPosition.x;
    map->startPosY = level.startingPosition.y;
    // Content validation guarantees one chance per mapTiles entry; copy no further than either ends.
    const std::size_t n = std::min(map->tilesChance.size(), level.tilesChance.size());
    if (n < map->tilesChance.size())
        engine::Log::Error("Level " + level.levelName + " has " + std::to_string(level.tilesChance.size()) +
                           " tile chances for " + std::to_string(map->tilesChance.size()) + " map tiles");
    // With 12 map tiles and 10 chances, entries 0 to 9 are overwritten and the last two keep the
    // chance they had.
    for (std::size_t i = 0; i < n; ++i)
        map->tilesChance[i] = level.tilesChance[i];
    if (timeSystem) timeSystem->years = level.startingYear;
}

void LevelManager::GenerateSacredGrounds() {
    if (!currentLevelTemplate) return;
    const LevelTemplate& level = *currentLevelTemplate;
    if (MapManager* map = mapManager) {
        // Position j belongs to template j, so the shorter list sets the limit: 3 positions with 2
        // templates give 2 swaps.
        const std::size_t n = std::min(level.wonderPositions.size(), level.wonderTemplates.size());
        for (std::size_t j = 0; j < n; ++j)
            map->SwapTile(level.wonderPositions[j].x, level.wonderPositions[j].y, level.wonderTemplates[j],
                          false, true);
    }
    if (goals) goals->SetObjectiveWonderTiles(static_cast<int32_t>(level.wonderTemplates.size()));
}

void LevelManager::SetTimeFromLoad() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // The save is read from the transfer object, not passed in, so it must still be held there
    // when a load calls this.
    if (!transfer || !transfer->savedGame || !timeSystem) return;
    const SaveData& save = *transfer->savedGame;
    timeSystem->timeCyclesCount = save.timeCyclesCount;
    timeSystem->years = save.years;
    timeSystem->months = save.months;
    timeSystem->seconds = save.seconds;
}

}  // namespace kemet
