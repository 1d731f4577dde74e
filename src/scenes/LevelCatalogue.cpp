/*
 * Turns the loaded level records into long-lived template objects and passes the player's choice
 * to the game scene. Each start method looks the level up first, then fills the one shared
 * transfer object, then loads the scene. A failed lookup therefore leaves the transfer object as
 * it was.
 */
#include "scenes/LevelCatalogue.h"

#include "engine/core/Log.h"
#include "model/SaveData.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "quests/MainQuest.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"

namespace kemet {

LevelCatalogue::LevelCatalogue(engine::Engine& engine, const GameContent& content) : engine_(engine) {
    for (const LevelRecord& r : content.levels) {
        LevelTemplate* level = levels_[r.data.levelID] = InstantiateLevelTemplate(engine, r);
        std::unique_ptr<MainQuest> quest = MakeMainQuest(r.data.mainQuestData);
        // The raw pointer is taken before the move below empties the unique_ptr; it stays null
        // when no quest is made.
        level->mainQuest = quest.get();
        if (quest) quests_.push_back(std::move(quest));
    }
    engine::Object* o = engine.CreateObject("SceneTransferObject");
    o->dontDestroyOnLoad = true;
    transfer_ = o->AddComponent<SceneTransferObject>();
}

// Defined here because unique_ptr needs the complete MainQuest, which the header only declares.
LevelCatalogue::~LevelCatalogue() = default;

LevelTemplate* LevelCatalogue::Get(int32_t levelID) const {
    auto it = levels_.find(levelID);
    return it == levels_.end() ? nullptr : it->second;
}

bool LevelCatalogue::StartNewCampaignLevel(int32_t levelID) {
    LevelTemplate* level = levelID >= 0 ? Get(levelID) : nullptr;
    if (!level) return false;
    transfer_->currentLevelTemplate = level;
    transfer_->savedGame = nullptr;
    transfer_->isChallenge = false;
    return engine_.LoadScene(kGameSceneName);
}

bool LevelCatalogue::ContinueCampaign(const SaveData& save) {
    LevelTemplate* level = save.levelID >= 0 ? Get(save.levelID) : nullptr;
    if (!level) return false;
    transfer_->currentLevelTemplate = level;
    transfer_->isChallenge = false;
    // A copy, so the caller's save may go away before the game scene reads it.
    transfer_->savedGame = std::make_shared<SaveData>(save);
    return engine_.LoadScene(kGameSceneName);
}

}  // namespace kemet
