/*
 * Decides which buildings a level offers and overwrites a template with the numbers of the
 * challenge record. Each of the three setters fetches the record for itself through
 * CurrentChallenge and leaves the template as it was when there is none.
 * FillTemplateFromChallengeData runs them all after one check of its own.
 */
#include "play/LevelTemplate.h"

#include "engine/core/Log.h"
#include "model/ChallengeMapData.h"
#include "play/SceneTransferObject.h"

namespace kemet {

namespace {

const ChallengeMapData* CurrentChallenge() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !transfer->challengeData) {
        engine::Log::Warning("No challenge record to fill the challenge template from");
        return nullptr;
    }
    // The transfer object keeps hold of the record; callers copy from this pointer at once and do
    // not store it.
    return transfer->challengeData.get();
}

}  // namespace

bool OffersBuilding(const LevelTemplateData& level, TileType kind) {
    switch (kind) {
        case TileType::Well:
            return level.initialFireCount != 0;
        case TileType::Apothecary:
            return level.initialPlagueCount != 0;
        case TileType::Dam:
            return level.initialFloodCount != 0;
        default:
            return true;
    }
}

void LevelTemplate::SetGoalsFromChallengeData() {
    const ChallengeMapData* data = CurrentChallenge();
    if (!data) return;
    // The record has no villas goal: the template keeps its own.
    CopyResourceGoals(*data, *this);
}

void LevelTemplate::SetStartingCountsFromChallengeData() {
    const ChallengeMapData* data = CurrentChallenge();
    if (!data) return;
    populationStart = data->popCount;
    foodStart = data->foodCount;
    woodStart = data->woodCount;
    stoneStart = data->stoneCount;
    goldStart = data->goldCount;
    faithStart = data->faithCount;
}

void LevelTemplate::SetDisastersCountFromChallengeData() {
    const ChallengeMapData* data = CurrentChallenge();
    if (!data) return;
    // Zeroed first so that a disaster the record switches off loses any count the template held:
    // with flood false and a recorded count of 3 the result is 0, and OffersBuilding then refuses
    // the dam.
    initialFireCount = 0;
    initialFloodCount = 0;
    initialPlagueCount = 0;
    if (data->fire) initialFireCount = data->initialFireCount;
    if (data->flood) initialFloodCount = data->initialFloodCount;
    if (data->plague) initialPlagueCount = data->initialPlagueCount;
}

void LevelTemplate::FillTemplateFromChallengeData() {
    if (!CurrentChallenge()) return;  // warned once, not three times
    SetDisastersCountFromChallengeData();
    SetGoalsFromChallengeData();
    SetStartingCountsFromChallengeData();
}

}  // namespace kemet
