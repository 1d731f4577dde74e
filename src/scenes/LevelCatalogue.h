#pragma once
// The objects that outlive both scenes: one level template per campaign region and the challenge,
// and the scene-transfer object that carries the choice of level into the game scene.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace kemet {

struct GameContent;
class LevelTemplate;
class MainQuest;
class SceneTransferObject;
struct SaveData;

class LevelCatalogue {
  public:
    // Creates the surviving objects (call once, outside any scene).
    LevelCatalogue(engine::Engine& engine, const GameContent& content);
    ~LevelCatalogue();

    LevelTemplate* Get(int32_t levelID) const;
    // A region of the campaign (not the weekly challenge) with a template.
    bool HasCampaignLevel(int32_t levelID) const { return levelID >= 0 && Get(levelID) != nullptr; }
    SceneTransferObject* transfer() const { return transfer_; }

    // What the menu's start does for a campaign region: a new game with no save, then the game scene.
    // False (and nothing changes) for an unknown level.
    bool StartNewCampaignLevel(int32_t levelID);
    // What continuing from the load panel does: the saved campaign game, in the level it names.
    // False (and nothing changes) when the save names no known level.
    bool ContinueCampaign(const SaveData& save);

  private:
    engine::Engine& engine_;
    std::map<int32_t, LevelTemplate*> levels_;
    // The levels' main quests, which their templates point at: they live as long as the templates.
    std::vector<std::unique_ptr<MainQuest>> quests_;
    SceneTransferObject* transfer_ = nullptr;
};

}  // namespace kemet
