#pragma once
// The controller of the menu scene: opens and closes its panels, starts a campaign level with the
// chosen start-bonus boxes, and leaves the app. Panels of subsystems the menu does not have yet stay
// null and are simply absent (the back key skips them).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"

namespace engine {
class Object;
}

namespace kemet {

class SoundManager;
class CampaignManager;
class GetScore;
class ChallengeManager;
class LevelTemplate;
class QuestManager;
class RewardedAdsButton;
class SaveLossQuestion;
class SaveManager;
class ShopManager;
class UserManager;

class MenuManager : public engine::Component {
  public:
    ChallengeManager* chellengeManager = nullptr;
    LevelTemplate* challenge = nullptr;  // the template the weekly challenge fills in
    LevelTemplate* campaign = nullptr;
    engine::Object* settingsPanel = nullptr;
    engine::Object* shopPanel = nullptr;
    engine::Object* adPanel = nullptr;
    RewardedAdsButton* rewardedAds = nullptr;  // asked again for an advert when the panel opens
    engine::Object* boxSelectionPanel = nullptr;
    engine::Object* questPanel = nullptr;
    engine::Object* leaderboardPanel = nullptr;
    engine::Object* challengePanel = nullptr;
    engine::Object* startChallengeButton = nullptr;
    engine::Object* playButtonChallenge = nullptr;
    engine::Object* playButtonCampaign = nullptr;
    engine::Object* leaderboardChallengePanel = nullptr;
    engine::AudioClipPtr clickSound, noSound;

    // Wired by the scene.
    UserManager* userManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;
    CampaignManager* campaignManager = nullptr;
    QuestManager* questManager = nullptr;
    GetScore* getScore = nullptr;
    SaveManager* saveManager = nullptr;
    std::string gameSceneName;  // what the challenge's start loads when there is no start-bonus panel
    ShopManager* shopManager = nullptr;
    // Asked before a start takes a saved game's place; null starts without asking.
    SaveLossQuestion* saveLossQuestion = nullptr;
    std::function<void()> quit;  // the menu's own Quit: leaves the app

    void Start() override;

    void OpenSettingsPanel();
    void CloseSettingsPanel();
    void OpenQuestPanel();
    void CloseQuestPanel();
    void OpenShopPanel();
    void CloseShopPanel();
    void OpenAdPanel();
    void CloseAdPanel();
    // Every earlier choice of boxes undone, the play button of the level about to start shown.
    void OpenBoxSelectionPanel();
    void CloseBoxSelectionPanel();
    // The campaign panel's Start: with a campaign save, first the question whether it may go; then the
    // start-bonus panel when the player owns a box it offers, else straight into the level (one tap
    // when there is nothing to choose).
    void ChooseBoxesOrStart(const std::string& scene);
    // The board of the region selected on the campaign panel.
    void OpenLeaderboardPanel();
    void CloseLeaderboardPanel();
    // A new game of the region the campaign selection set, with the chosen boxes; the campaign save, if
    // any, goes now, as the new game takes its place.
    void StartCampaign(const std::string& scene);
    void QuitGame();

    // The weekly challenge: its saved game offered first, else its panel with this week's record. The
    // panel keeps a challenge save: it goes when another challenge starts.
    void OpenChallengeStartOptions();
    void ChallangePanelOpen();
    void ChallengePanelClose();
    void OpenChallengeLeaderboardPanel();
    void CloseChallengeLeaderboardPanel();
    // The start-bonus panel before the challenge (straight on to the start while the menu has none),
    // after the question whether a challenge save may go; refused with the shake without a ticket or
    // without a challenge this week.
    void OpenBoxSelectionChallengePanel();
    // Takes exactly one ticket and the chosen boxes and plays this week's challenge; refused as above.
    void StartChallenge(const std::string& scene);
    // Why the challenge cannot be started now, or empty.
    std::string ChallengeStartRefusal() const;

    // One box of each chosen kind is taken from the player, in currency order. A kind the player has
    // none of is not taken and its bonus is dropped, so nothing is given for free.
    void ConsumeBoxes();

  private:
    void Click(const engine::AudioClipPtr& clip) const;
    // True when the question is up: goOn runs once the player lets the save of that kind go.
    bool AskFirst(bool campaign, std::function<void()> goOn);
    void BoxesOrStart(const std::string& scene);
    void BoxesOrChallenge();
    // The refusal: the no-sound and three turns of the challenge's start button.
    void RefuseChallenge();
};

}  // namespace kemet
