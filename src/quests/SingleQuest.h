#pragma once
// One quest of the menu's quest panel, today's daily or this week's weekly: its label, description,
// reward and progress, the countdown to the end of its day or week once done, and the claim button
// that pays its reward once.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
class QuestManager;
class UserManager;

class SingleQuest : public engine::Component {
  public:
    int32_t questID = 0;
    engine::SpritePtr questSpire;
    engine::Label* questNameText = nullptr;
    engine::Label* questDescriptionText = nullptr;
    engine::Label* rewardText = nullptr;
    engine::Label* progressText = nullptr;
    std::string questName;         // stem of the stored progress and claim keys
    std::string questDescription;  // localization key; "%" stands for the target
    int32_t goalCount = 0;
    int32_t scarabReward = 0;
    engine::Image* questImage = nullptr;
    engine::Object* claimButton = nullptr;
    bool dailyQuest = false;
    bool weeklyQuest = false;
    engine::AudioClipPtr eventSound;

    // Wired by the scene.
    QuestManager* manager = nullptr;
    UserManager* userManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;

    void Start() override;
    void Update(float dt) override;

    void DisplayQuest();
    // Lights the quest button when the goal is reached and the reward can still be claimed.
    void RewardToClaim();
    // Pays once: only with the goal reached and nothing claimed at this moment.
    void ClaimReward();

    int32_t Progress() const;
    bool Done() const { return Progress() >= goalCount; }
    // A done quest can be claimed: not claimed yet, and for a weekly quest there is a wheel to spin.
    bool Claimable() const;
    // Time left in the quest's day, or in its ISO week (Monday to Sunday), as "h:m:s" without leading
    // zeros; "0:0:0" in the last second.
    static std::string CountdownText(const engine::DateTime& now, bool daily);

  private:
    std::string Localize(const std::string& key) const;
    engine::DateTime Now() const;
};

}  // namespace kemet
