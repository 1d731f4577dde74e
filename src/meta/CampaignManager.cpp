#include "meta/CampaignManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/CampaignSelector.h"
#include "meta/SingleCampaign.h"
#include "meta/UnlockCampaign.h"
#include "model/GameYears.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "scores/GetScore.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

CampaignManager* CampaignManager::current = nullptr;

void CampaignManager::Awake() {
    current = this;
}

void CampaignManager::OnDestroy() {
    // A newer manager may already have taken over current in its Awake; only the one still
    // registered clears it.
    if (current == this) current = nullptr;
}

void CampaignManager::Start() {
    SceneTransferObject* transfer = SceneTransferObject::current;
    engine::ISettings* store = engine().services.settings;
    if (transfer && transfer->debug && store) {
        // A debug run opens every region.
        for (std::string_view name : settings::kCampaignLevelNames)
            settings::SetRegionResult(*store, name, 10);
        settings::SetRegionResult(*store, settings::kDebugLevelName, 10);
    }
    if (transfer && transfer->lastWonLevel) {
        const LevelTemplate* won = transfer->lastWonLevel;
        // Cleared before use so that the next time the menu is built it does not jump to the same
        // victory again.
        transfer->lastWonLevel = nullptr;
        OpenAfterVictory(won);
    }
}

// Opening the panel selects the first region, and this then moves the selection on. The match is
// by template pointer, so won must be the same object the regions refer to; the fallback compares
// level ids instead. If several regions follow the won one, the last in campaignList is taken.
void CampaignManager::OpenAfterVictory(const LevelTemplate* won) {
    OpenCampaignPanel();
    // The region that the won one opens, or the won one itself at the end of the campaign.
    SingleCampaign* next = nullptr;
    for (SingleCampaign* region : campaignList)
        if (region->previousCampaignTemplate == won) next = region;
    if (!next && won) next = RegionOf(won->levelID);
    if (next && next != selectedCampaign) next->SelectCampaign();
}

void CampaignManager::Click(const engine::AudioClipPtr& clip) const {
    if (soundManager && clip) soundManager->Play(clip);
}

std::string CampaignManager::Localize(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

// The delays chain the three turns: to -3 by 0.15 s, to 3 by 0.35 s, back to 0 by 0.5 s. Changing
// one duration means moving the later delays as well.
void CampaignManager::Shake(engine::Object* target) {
    if (!target) return;
    engine::TweenManager& tweens = engine().tweens();
    tweens.RotateZ(target, -3, 0.15f);
    tweens.RotateZ(target, 3, 0.2f).SetDelay(0.15f);
    tweens.RotateZ(target, 0, 0.15f).SetDelay(0.35f);
}

SingleCampaign* CampaignManager::RegionOf(int32_t levelID) const {
    for (SingleCampaign* region : campaignList)
        if (region->campaignTemplate && region->campaignTemplate->levelID == levelID) return region;
    return nullptr;
}

void CampaignManager::OpenCampaignStartOptions() {
    if (saveManager && saveManager->CampaignSaveExist(true))
        OpenLoadLevelPanel(true);
    else
        OpenCampaignPanel();
}

void CampaignManager::OpenCampaignPanel() {
    if (getScore) getScore->RefreshData();
    if (loadLevelPanel) loadLevelPanel->SetActive(false);
    // A campaign save stays while the map, its boards and its regions are looked at: it goes when
    // another level starts, which asks first.
    if (campaignPanel) campaignPanel->SetActive(true);
    if (firstCampaign) firstCampaign->SelectCampaign();
    Click(clickSound);
}

// Returns a save only when it loads and its level has a template. A value therefore also proves
// that saveManager and selector are set, which OpenLoadLevelPanel relies on when it uses both
// unchecked.
std::optional<SaveData> CampaignManager::ReadSave(bool campaign) {
    if (!saveManager) return std::nullopt;
    std::optional<SaveData> save = saveManager->LoadLevel(campaign);
    if (!save) return std::nullopt;  // unreadable: the save manager has set it aside and logged why
    if (selector && selector->Template(save->levelID)) return save;
    const std::string fault =
        "it names level " + std::to_string(save->levelID) + ", which the game does not have";
    engine::Log::Warning("The saved game cannot be continued: " + fault);
    saveManager->SetAsideSave(campaign, fault);
    return std::nullopt;
}

void CampaignManager::OpenLoadLevelPanel(bool campaign) {
    savedGame = ReadSave(campaign);
    if (!savedGame) {
        // Nothing to continue: on as if there had been no save.
        if (campaign) {
            OpenCampaignPanel();
        } else {
            if (loadLevelPanel) loadLevelPanel->SetActive(false);
            if (openChallengePanel) openChallengePanel();
        }
        return;
    }
    if (!campaign && !LoadChallengeWeekOf(*savedGame)) {
        // A save without the keys was started this week.
        const int32_t week = savedGame->challengeWeek > 0 ? savedGame->challengeWeek
                             : saveManager                ? saveManager->RecordWeek()
                                                          : 0;
        if (saveManager && week > 0 && saveManager->ChallengeWeekArriving(week)) {
            // Its week's file is still on its way (fetched by URL): the panel opens once it is here.
            savedGame.reset();
            StartRoutine(OpenWhenWeekArrives(week));
            return;
        }
        if (saveManager && week > 0 && saveManager->ChallengeWeekUnreachable(week)) {
            // The player's tap tries the server once more; after that try the save waits.
            if (!waitingForWeek_) saveManager->FetchChallengeWeek(week);
            if (saveManager->ChallengeWeekArriving(week)) {
                savedGame.reset();
                StartRoutine(OpenWhenWeekArrives(week));
                return;
            }
            // No server to fetch its week from: the save is kept for when there is one.
            engine::Log::Warning("The saved challenge of week " + std::to_string(week) +
                                 " waits for its week's record: no server answered");
            savedGame.reset();
            if (loadLevelPanel) loadLevelPanel->SetActive(false);
            return;
        }
        // Without its week's goals the saved challenge could never be won.
        savedGame.reset();
        if (loadLevelPanel) loadLevelPanel->SetActive(false);
        if (openChallengePanel) openChallengePanel();
        return;
    }
    if (loadLevelPanel) loadLevelPanel->SetActive(true);
    if (campaignDiscardButton) campaignDiscardButton->SetActive(campaign);
    if (freebuildDiscardButton) freebuildDiscardButton->SetActive(!campaign);
    if (SceneTransferObject* transfer = SceneTransferObject::current) {
        transfer->isChallenge = !campaign;
        transfer->currentLevelTemplate = selector->Template(savedGame->levelID);
    }
    saveManager->SetSavedGameDescription(*savedGame);
    Click(clickSound);
}

engine::Routine CampaignManager::OpenWhenWeekArrives(int32_t week) {
    co_await engine::WaitUntil{
        [this, week] { return !saveManager || !saveManager->ChallengeWeekArriving(week); }};
    waitingForWeek_ = true;
    OpenLoadLevelPanel(false);
    waitingForWeek_ = false;
}

bool CampaignManager::LoadChallengeWeekOf(const SaveData& save) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    LevelTemplate* challenge = selector ? selector->Template(save.levelID) : nullptr;
    if (!transfer || !challenge || !saveManager) return false;
    // A save without the keys was started this week.
    const int32_t week = save.challengeWeek > 0 ? save.challengeWeek : saveManager->RecordWeek();
    const int32_t year = save.challengeWeek > 0 ? save.challengeWeekYear : saveManager->RecordWeekYear();
    std::optional<ChallengeMapData> record = saveManager->LoadChallengeWeek(week);
    if (!record) {
        engine::Log::Warning("The saved challenge cannot be continued: there is no record of week " +
                             std::to_string(week));
        return false;
    }
    transfer->challengeData = std::make_shared<ChallengeMapData>(std::move(*record));
    transfer->challengeWeek = week;
    transfer->challengeWeekYear = year;
    // The board of the day it was started; an older save without it leaves the score sender to name it.
    transfer->challengeWeekID = save.challengeWeek > 0 ? save.challengeWeekID : 0;
    transfer->currentLevelTemplate = challenge;
    challenge->FillTemplateFromChallengeData();
    return true;
}

void CampaignManager::CloseLoadLevelPanel() {
    if (loadLevelPanel) loadLevelPanel->SetActive(false);
    Click(clickSound);
}

void CampaignManager::CloseCampaignPanel() {
    if (campaignPanel) campaignPanel->SetActive(false);
    Click(clickSound);
}

void CampaignManager::LoadCampaign(const std::string& scene) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!savedGame || !transfer) {
        engine::Log::Warning("CampaignManager: no saved game to continue");
        return;
    }
    // The transfer object gets its own copy, so later changes to savedGame do not reach it. It has
    // to be in place before the scene is loaded.
    transfer->savedGame = std::make_shared<SaveData>(*savedGame);
    Click(clickSound);
    engine().LoadScene(scene);
}

std::string CampaignManager::BestTimeText(int32_t result, const std::string& yearWord) {
    if (result == 0) return "N/A";
    return FormatGameYears(result / 10.0) + " " + yearWord;  // the best time is kept in tenths of a second
}

void CampaignManager::DisplayCampaignInfo(const std::string& header, const std::string& objective,
                                          int32_t highScore, int32_t year, bool unlocked,
                                          int32_t unlockCost) {
    if (startingYearText) startingYearText->text = std::to_string(year) + " " + Localize("time.bc");
    if (campaignHeaderText) campaignHeaderText->text = Localize(header);
    if (campaignObjectiveText) campaignObjectiveText->text = Localize(objective);
    if (campaignHighScoreText) {
        // The best time has a decimal place, which takes its own plural form.
        const engine::Localization* loc = engine().services.localization;
        campaignHighScoreText->text =
            BestTimeText(highScore, loc ? loc->GetCountedDecimal("time.year") : Localize("time.year"));
    }
    engine::Object* buy = unlockCampaignButton ? unlockCampaignButton->gameObject : nullptr;
    if (unlocked) {
        if (buy) buy->SetActive(false);
        if (startCampaignButton) startCampaignButton->SetActive(true);
    } else {
        if (buy) {
            buy->SetActive(true);
            if (engine::Object* caption = buy->FindChild("Text"))
                if (auto* label = caption->GetComponent<engine::Label>())
                    label->text = Localize("campaign.unlock") + " " + std::to_string(unlockCost) +
                                  " <sprite name=\"scarab\">";
            if (auto* look = buy->GetComponent<UnlockCampaign>()) look->SetUnlockCost(unlockCost);
        }
        if (startCampaignButton) startCampaignButton->SetActive(false);
    }
    const LevelTemplate* level = selectedCampaign ? selectedCampaign->campaignTemplate : nullptr;
    if (waterIndicator) waterIndicator->SetActive(level && level->initialFloodCount > 0);
    if (fireIndicator) fireIndicator->SetActive(level && level->initialFireCount > 0);
    if (plagueIndicator) plagueIndicator->SetActive(level && level->initialPlagueCount > 0);
    ShowPlayerPosition();
    Click(clickSound);
}

void CampaignManager::ShowPlayerPosition() {
    const LevelTemplate* level = selectedCampaign ? selectedCampaign->campaignTemplate : nullptr;
    // The id indexes the list, so a negative one is ruled out before the cast would turn it into a
    // huge size_t. With no entry for the level the old text stays.
    if (playerPositionText && level && level->levelID >= 0 &&
        static_cast<size_t>(level->levelID) < playerPositionScore.size())
        playerPositionText->text = playerPositionScore[static_cast<size_t>(level->levelID)];
}

void CampaignManager::UnselectAllCampaigns() {
    for (SingleCampaign* region : campaignList)
        region->UnselectCampaign();
    for (engine::Object* marker : {waterIndicator, fireIndicator, plagueIndicator})
        if (marker) marker->SetActive(false);
}

void CampaignManager::BuyCampaign() {
    SingleCampaign* region = selectedCampaign;
    engine::ISettings* store = engine().services.settings;
    if (!region || !region->campaignTemplate || !userManager || !store) {
        engine::Log::Warning("CampaignManager: nothing selected to buy");
        return;
    }
    if (userManager->LoadScarabCount() < region->unlockCost) {
        Click(noSound);
        Shake(unlockCampaignButton ? unlockCampaignButton->gameObject : nullptr);
        return;
    }
    {
        // The price and the region together, or neither.
        engine::SettingsTransaction buy(store, "buy the region " + region->campaignTemplate->levelName);
        if (!buy.ok()) return;
        const bool paid = userManager->SaveScarabCount(-region->unlockCost);
        // The selected region's own key: the scene-transfer template may have been changed by another
        // panel.
        if (paid)
            settings::SetRegionUnlock(*store, region->campaignTemplate->levelName, settings::kRegionBought);
        if (!paid || !buy.Commit()) {
            buy.Rollback();
            engine::Log::Warning("CampaignManager: the purchase could not be kept, nothing is charged");
            userManager->UpdateScarabCount();
            return;
        }
    }
    if (unlockCampaignButton) unlockCampaignButton->gameObject->SetActive(false);
    region->SelectCampaign();
    Click(buySound);
}

void CampaignManager::CampaignRestart() {
    engine::ISettings* store = engine().services.settings;
    if (!store) return;
    // All regions or none: a reset cut half-way would keep some best times and purchases.
    engine::SettingsTransaction reset(store, "reset the campaign");
    if (!reset.ok()) return;
    for (std::string_view name : settings::kCampaignLevelNames) {
        settings::RemoveRegionResult(*store, name);
        settings::SetRegionUnlock(*store, name, settings::kRegionUnlockDefault);
    }
    if (!reset.Commit()) return;
    engine::Log::Info("Campaign progress reset");
    // The map shows the reset at once, not only when the menu is next built.
    for (SingleCampaign* region : campaignList) {
        region->isUnlocked = region->contentUnlocked;
        region->isBought = region->contentBought;
    }
    // The region on show may no longer be open: back to the first.
    if (campaignPanel && campaignPanel->activeSelf() && firstCampaign) firstCampaign->SelectCampaign();
}

}  // namespace kemet
