/*
 * Holds back the start of a new game while a save would be lost. Ask stores the caller's
 * continuation and opens the panel; LetGo runs that continuation and Keep drops it. When Ask
 * returns false nothing was stored, and the caller has to go on by itself.
 */
#include "ui/SaveLossQuestion.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/SaveData.h"
#include "persistence/SaveManager.h"
#include "sound/SoundManager.h"

namespace kemet {

std::string SaveLossQuestion::Question(const SaveData& save, bool campaign, int32_t thisWeek,
                                       const engine::Localization* text) {
    auto get = [text](std::string_view key) { return text ? text->Get(key) : std::string(key); };
    // Integer division drops the months: 119 cycles are 9 years, 120 are 10.
    const int32_t years = save.timeCyclesCount / 12;  // whole years, as the load panel counts them
    // A no-break space: the count and its word stay on one line.
    const std::string played =
        std::to_string(years) + "\u00a0" + (text ? text->GetCounted("time.year", years) : get("time.year"));
    // A challenge save with no week above zero takes the week passed in.
    const std::string name = campaign
                                 ? get(save.campaignName)
                                 : std::to_string(save.challengeWeek > 0 ? save.challengeWeek : thisWeek);
    return engine::FillArgument(
        engine::FillArgument(get(campaign ? "load.lossQuestion" : "load.lossQuestionChallenge"), "{0}", name),
        "{1}", played);
}

bool SaveLossQuestion::Ask(bool campaign, std::function<void()> goOn) {
    if (!saveManager || !saveManager->CampaignSaveExist(campaign)) return false;
    // An unreadable save is set aside by the reading: nothing is left to lose.
    const std::optional<SaveData> save = saveManager->LoadLevel(campaign);
    if (!save) return false;
    if (questionText)
        questionText->text =
            Question(*save, campaign, saveManager->RecordWeek(), engine().services.localization);
    goOn_ = std::move(goOn);
    if (panel) panel->SetActive(true);
    Click();
    return true;
}

void SaveLossQuestion::LetGo() {
    // Emptied before the call, so a continuation that asks again keeps the new one it stores, and
    // a second press finds nothing to run.
    std::function<void()> goOn = std::exchange(goOn_, nullptr);
    if (panel) panel->SetActive(false);
    if (goOn) goOn();
}

void SaveLossQuestion::Keep() {
    // Dropped, so a later LetGo cannot start the refused game.
    goOn_ = nullptr;
    if (panel) panel->SetActive(false);
    Click();
}

// A panel under a hidden parent counts as not showing.
bool SaveLossQuestion::showing() const {
    return panel && panel->activeInHierarchy();
}

void SaveLossQuestion::Click() const {
    if (SoundManager::current && clickSound) SoundManager::current->Play(clickSound);
}

}  // namespace kemet
