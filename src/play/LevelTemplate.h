#pragma once
// One level's designer data. The numbers come from content/levels (scenes/LevelContent); the data is
// kept apart from the component so the loader can build and check it before any object exists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet {

struct TileTemplate;
class MainQuest;

// The level quest the scene makes for a level: its kind (a MainQuest class name) and designer data.
struct LevelQuestData {
    std::string kind;
    std::string goalString;  // localization key
    int32_t goalCount = 0;
};

struct LevelTemplateData {
    int32_t levelID = 0;       // -1 the weekly challenge, 0..8 the regions in campaign order
    int32_t startingYear = 0;  // 0 or more: before the common era
    std::string levelName;     // localization key; also the best-time key
    std::string levelObjective;
    MainQuest* mainQuest = nullptr;  // made by the quest layer from mainQuestData
    GridCell startingPosition;
    std::vector<GridCell> wonderPositions;
    std::vector<const TileTemplate*> wonderTemplates;  // same length and order as wonderPositions
    std::vector<int32_t> tilesChance;                  // by index of the scene's mapTiles
    int32_t populationStart = 0;
    int32_t foodStart = 0;
    int32_t woodStart = 0;
    int32_t stoneStart = 0;
    int32_t goldStart = 0;
    int32_t faithStart = 0;
    int32_t foodGoal = 0;
    int32_t villasGoal = 0;
    int32_t goldGoal = 0;
    int32_t faithGoal = 0;
    int32_t woodGoal = 0;
    int32_t stoneGoal = 0;
    int32_t popGoal = 0;
    int32_t initialFireCount = 0;
    int32_t initialFloodCount = 0;
    int32_t initialPlagueCount = 0;
    float disasterTime = 0;       // game seconds between two events
    float startDisasterTime = 0;  // game seconds before the first
    int32_t plagueSpreadTimeMax = 0;
    int32_t fireSpreadTimeMax = 0;
    int32_t destructionByFireTimeMax = 0;
    std::string dialogue;  // id of the level's story dialogue
    std::vector<GridCell> startBuildingsPositions;
    std::vector<TileType> startBuildings;

    LevelQuestData mainQuestData;
};

// Whether the level offers building `kind`: a well, an apothecary or a dam is pointless, and not offered,
// where its disaster (fire, plague, flood) never breaks out; everything else is.
bool OffersBuilding(const LevelTemplateData& level, TileType kind);

// The six resource goals, between any two records that name them alike (the level template, the
// challenge record, the game controller). villasGoal is not among them: the challenge record has none.
template <class From, class To>
void CopyResourceGoals(const From& from, To& to) {
    to.foodGoal = from.foodGoal;
    to.popGoal = from.popGoal;
    to.goldGoal = from.goldGoal;
    to.faithGoal = from.faithGoal;
    to.woodGoal = from.woodGoal;
    to.stoneGoal = from.stoneGoal;
}

class LevelTemplate : public engine::Component, public LevelTemplateData {
  public:
    // The challenge template is overwritten from SceneTransferObject::current->challengeData when
    // the challenge panel opens; without a record nothing changes.
    void SetGoalsFromChallengeData();
    void SetStartingCountsFromChallengeData();
    void SetDisastersCountFromChallengeData();
    // Disasters, then goals, then starting counts.
    void FillTemplateFromChallengeData();
};

}  // namespace kemet
