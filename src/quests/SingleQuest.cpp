/*
 * Shows one quest and pays out its reward, reading progress and claim state from the settings
 * store each time rather than caching them. DisplayQuest, run from Start, fills the labels and
 * sets whether the claim button shows; Update afterwards refreshes only the countdown, so a change
 * in claimability reaches the button through another DisplayQuest or a claim. Claimable is the
 * shared gate: the button, the indicator in RewardToClaim and the payout in ClaimReward all depend
 * on it.
 */
#include "quests/SingleQuest.h"

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "quests/QuestManager.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

std::string SingleQuest::Localize(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

engine::DateTime SingleQuest::Now() const {
    const engine::IClock* clock = engine().services.clock;
    return clock ? clock->Now() : engine::DateTime{};
}

// With no settings store progress reads as 0, so a quest with a positive goal counts as not done.
int32_t SingleQuest::Progress() const {
    const engine::ISettings* store = engine().services.settings;
    return store ? settings::GetQuestGoal(*store, questName) : 0;
}

// The store is tested before Done so that a quest cannot be claimed where the claim could not be
// recorded. A weekly quest passes only with a manager, and ClaimReward relies on that.
bool SingleQuest::Claimable() const {
    const engine::ISettings* store = engine().services.settings;
    if (!store || !Done() || settings::IsQuestClaimed(*store, questName)) return false;
    return !weeklyQuest || (manager && manager->HasWheel());
}

// Weekday subtraction wraps to 0..6, so the day count cannot go negative. On a Wednesday at
// 10:15:30 four days are left: 24 * 4 + 23 - 10 = 109, giving "109:44:29", while the daily text is
// "13:44:29".
std::string SingleQuest::CountdownText(const engine::DateTime& now, bool daily) {
    // ISO weeks end on Sunday: Monday leaves six more days, Sunday none.
    const int daysLeft =
        daily ? 0 : static_cast<int>((std::chrono::Sunday - std::chrono::weekday{now.Day()}).count());
    const int hours = 24 * daysLeft + 23 - now.hour;
    return std::to_string(hours) + ":" + std::to_string(59 - now.minute) + ":" +
           std::to_string(59 - now.second);
}

void SingleQuest::Start() {
    DisplayQuest();
}

void SingleQuest::DisplayQuest() {
    if (questNameText) questNameText->text = Localize(dailyQuest ? "quest.daily" : "quest.weekly");
    if (rewardText)
        rewardText->text = std::to_string(scarabReward) +
                           (dailyQuest ? "x <sprite name=\"scarab\">" : "x <sprite name=\"wheel\">");
    if (questImage) questImage->sprite = questSpire;
    if (questDescriptionText) {
        // "Build 1 gold mine", "Build 2 gold mines": the target's plural form of the description.
        const engine::Localization* loc = engine().services.localization;
        // Without localization the raw key is shown.
        std::string text = loc ? loc->GetCounted(questDescription, goalCount) : questDescription;
        const std::string target = std::to_string(goalCount);
        // The search resumes after the inserted digits, so every "%" is replaced once and the loop
        // ends.
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + target.size()))
            text.replace(at, 1, target);
        questDescriptionText->text = text;
    }
    const int32_t progress = Progress();
    // Reaching or passing the target swaps the "2/3" form for the countdown; a done quest that is
    // already claimed keeps the countdown but loses its button.
    if (progress < goalCount) {
        if (progressText) progressText->text = std::to_string(progress) + "/" + std::to_string(goalCount);
        if (claimButton) claimButton->SetActive(false);
    } else {
        if (progressText) progressText->text = CountdownText(Now(), dailyQuest);
        if (claimButton) claimButton->SetActive(Claimable());
    }
    const engine::DateTime now = Now();
    engine::Log::Info((now.day < 10 ? "0" : "") + std::to_string(now.day));
}

void SingleQuest::Update(float) {
    if (progressText && Done()) progressText->text = CountdownText(Now(), dailyQuest);
}

void SingleQuest::RewardToClaim() {
    engine::ISettings* store = engine().services.settings;
    if (!store || !Claimable()) return;
    // Stored before the manager is called and even without one, so the flag does not depend on the
    // indicator being present.
    settings::Set(*store, settings::newQuest, 1);
    if (manager) manager->QuestIndicator();
}

void SingleQuest::ClaimReward() {
    engine::ISettings* store = engine().services.settings;
    // Checked at this moment, so a second tap in the same frame finds it claimed.
    if (!store || !Claimable()) return;
    if (weeklyQuest) {
        // Owed until the wheel is spun: a kill before the spin keeps the prize for the next start.
        settings::SetQuestClaim(*store, questName, settings::kQuestPrizeOwed);
        // No null check is needed here: Claimable returned true for a weekly quest, which requires
        // a manager with a wheel.
        manager->OpenWheel();
    } else {
        // Paid and marked paid together, or neither: the button stays for another try.
        engine::SettingsTransaction claim(store, "claim the daily quest " + questName);
        if (!claim.ok()) return;
        settings::SetQuestClaim(*store, questName, settings::kQuestPaid);
        // A missing user manager counts as unpaid, and the short circuit below then skips Commit,
        // so the quest is not marked paid without a payment.
        const bool paid = userManager && userManager->SaveScarabCount(scarabReward);
        if (!paid || !claim.Commit()) {
            engine::Log::Warning("The daily quest " + questName +
                                 " is not claimed: its reward could not be kept");
            // SaveScarabCount may have succeeded before Commit failed, so the user manager is
            // asked to update its count once the claim is abandoned.
            if (userManager) userManager->UpdateScarabCount();
            return;
        }
    }
    // Both kinds of quest arrive here only after their claim went through; the failure path
    // returns earlier, leaving the button up and the sound unplayed.
    if (soundManager && eventSound) soundManager->Play(eventSound);
    if (claimButton) claimButton->SetActive(false);
}

}  // namespace kemet
