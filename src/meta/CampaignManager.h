#pragma once
// The campaign panel of the menu: the regions on their map, the selected region's description, buying
// a region with scarabs, the load panel that offers to continue a saved game (campaign or challenge),
// and the reset of all campaign progress. Opening the map keeps a campaign save: a new game's start
// removes it (ui/MenuManager), after asking.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "model/SaveData.h"

namespace engine {
class Button;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
class CampaignSelector;
class GetScore;
class LevelTemplate;
class SaveManager;
class SceneTransferObject;
class SingleCampaign;
class UserManager;

class CampaignManager : public engine::Component {
  public:
    static CampaignManager* current;

    GetScore* getScore = nullptr;  // the leaderboards; null in a menu without them
    engine::Object* campaignPanel = nullptr;
    engine::Object* loadLevelPanel = nullptr;
    engine::Object* campaignDiscardButton = nullptr;
    engine::Object* freebuildDiscardButton = nullptr;
    engine::Object* startCampaignButton = nullptr;
    SingleCampaign* firstCampaign = nullptr;
    SingleCampaign* selectedCampaign = nullptr;
    std::vector<SingleCampaign*> campaignList;
    engine::Label* campaignHeaderText = nullptr;
    engine::Label* campaignObjectiveText = nullptr;
    engine::Label* campaignHighScoreText = nullptr;
    engine::Label* startingYearText = nullptr;
    engine::Label* playerPositionText = nullptr;
    engine::AudioClipPtr clickSound, buySound, noSound;
    engine::SpritePtr lockedCampaign;              // not owned, not available
    engine::SpritePtr interactableLockedCampagin;  // not owned, available
    engine::SpritePtr selectedLockedCampaign;      // not owned, selected
    engine::Button* unlockCampaignButton = nullptr;
    std::optional<SaveData> savedGame;  // the save shown in the load panel
    engine::Object* waterIndicator = nullptr;
    engine::Object* fireIndicator = nullptr;
    engine::Object* plagueIndicator = nullptr;
    std::vector<std::string> playerPositionScore;  // by region id; "N/A" means no position
    std::vector<int32_t> playerCampaignScore;      // by region id, seconds x 10

    // Wired by the scene.
    SaveManager* saveManager = nullptr;
    UserManager* userManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;
    CampaignSelector* selector = nullptr;
    std::string gameSceneName;
    // A challenge save that cannot be continued sends the player on to the challenge panel; empty
    // while the menu has none.
    std::function<void()> openChallengePanel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenCampaignStartOptions();
    void OpenCampaignPanel();
    void OpenLoadLevelPanel(bool campaign);
    void CloseLoadLevelPanel();
    void CloseCampaignPanel();
    void LoadCampaign(const std::string& scene);
    void DisplayCampaignInfo(const std::string& header, const std::string& objective, int32_t highScore,
                             int32_t year, bool unlocked, int32_t unlockCost);
    void UnselectAllCampaigns();
    // The player's place on the selected region's board into its text (also when the server's answer
    // comes in while the panel shows).
    void ShowPlayerPosition();
    void BuyCampaign();
    void CampaignRestart();

    // After a won campaign game: the campaign panel, on the region that the win opened.
    void OpenAfterVictory(const LevelTemplate* won);
    // The region of a level id, or null.
    SingleCampaign* RegionOf(int32_t levelID) const;
    // "3.0 years" for a stored result of 1080 (tenths of game seconds), "N/A" for 0.
    static std::string BestTimeText(int32_t result, const std::string& yearWord);

  private:
    void Click(const engine::AudioClipPtr& clip) const;
    void Shake(engine::Object* target);
    std::string Localize(const std::string& key) const;
    // The save of the load panel, or nothing (set aside when it names no known level).
    std::optional<SaveData> ReadSave(bool campaign);
    // A challenge save goes on with the record of the week it was started in: loaded into the
    // scene-transfer object and filled into the challenge template. False (logged) without one.
    bool LoadChallengeWeekOf(const SaveData& save);
    // Opens the challenge's load panel again once that week's record has arrived.
    engine::Routine OpenWhenWeekArrives(int32_t week);
    bool waitingForWeek_ = false;
};

}  // namespace kemet
