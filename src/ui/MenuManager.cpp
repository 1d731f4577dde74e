/*
 * Opens and closes the menu's panels and carries a campaign or challenge start from the first tap
 * to the scene load. Both starts take the same path: a question when a save would be lost, the box
 * choice when the player owns a box, payment inside one settings transaction, removal of the old
 * save, then the load. What the level needs (template, challenge record, bonuses) travels in
 * SceneTransferObject::current, so the template must be set there before a start. The challenge
 * path also checks its ticket and record twice, before the question and again before payment.
 */
#include "ui/MenuManager.h"

#include <algorithm>

#include "challenge/ChallengeManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "meta/BoxSelection.h"
#include "meta/CampaignManager.h"
#include "meta/RewardedAdsButton.h"
#include "meta/ShopManager.h"
#include "meta/SingleCampaign.h"
#include "model/ChallengeMapData.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "quests/QuestManager.h"
#include "scores/GetScore.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"
#include "ui/SaveLossQuestion.h"

namespace kemet {

namespace {

// The tile a house or forester box places around the camp.
std::optional<TileType> BoxTile(CurrencyType kind) {
    // Other kinds give nullopt, which tells ConsumeBoxes that dropping their bonus leaves no tile
    // to take back.
    if (kind == CurrencyType::house) return TileType::House;
    if (kind == CurrencyType::forester) return TileType::Forester;
    return std::nullopt;
}

}  // namespace

void MenuManager::Start() {
    if (SoundManager* sound = soundManager) sound->PlayMusic(sound->menuMusic, sound->musicSource);
}

// A missing sound manager or an unset clip is silence, so the panel methods call this without
// checks of their own.
void MenuManager::Click(const engine::AudioClipPtr& clip) const {
    if (soundManager && clip) soundManager->Play(clip);
}

void MenuManager::OpenSettingsPanel() {
    if (settingsPanel) settingsPanel->SetActive(true);
    Click(clickSound);
    if (soundManager) soundManager->GetSliders();
}

void MenuManager::CloseSettingsPanel() {
    if (settingsPanel) settingsPanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenQuestPanel() {
    if (questPanel) questPanel->SetActive(true);
    // The news is seen.
    if (engine::ISettings* store = engine().services.settings) settings::Set(*store, settings::newQuest, 0);
    if (questManager) questManager->QuestIndicator();
    Click(clickSound);
}

void MenuManager::CloseQuestPanel() {
    if (questPanel) questPanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenShopPanel() {
    if (shopPanel) shopPanel->SetActive(true);
    if (shopManager) shopManager->UpdateBoxCounts();
    Click(clickSound);
}

void MenuManager::CloseShopPanel() {
    if (shopPanel) shopPanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenAdPanel() {
    if (adPanel) adPanel->SetActive(true);
    if (rewardedAds) rewardedAds->PanelOpened();
    Click(clickSound);
}

void MenuManager::CloseAdPanel() {
    if (adPanel) adPanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenBoxSelectionPanel() {
    // The old choices are cleared in two places, the panel's boxes and the bonuses in the transfer
    // object, so that what the panel shows and what the level would receive both start from
    // nothing.
    if (BoxSelection* boxes = boxSelectionPanel ? boxSelectionPanel->GetComponent<BoxSelection>() : nullptr)
        boxes->RestartBoxes();
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
    // The open challenge panel is what tells the two starts apart, so it must still be active when
    // this runs. One flag drives both buttons, which keeps them from being shown together.
    const bool challenge = challengePanel && challengePanel->activeInHierarchy();
    if (playButtonChallenge) playButtonChallenge->SetActive(challenge);
    if (playButtonCampaign) playButtonCampaign->SetActive(!challenge);
    if (boxSelectionPanel) boxSelectionPanel->SetActive(true);
    Click(clickSound);
}

void MenuManager::CloseBoxSelectionPanel() {
    if (boxSelectionPanel) boxSelectionPanel->SetActive(false);
    Click(clickSound);
}

// False means nothing was asked and goOn will not run, so the caller must go on by itself; on true
// it must return, or the start would run without waiting for the answer.
bool MenuManager::AskFirst(bool campaign, std::function<void()> goOn) {
    return saveLossQuestion && saveLossQuestion->Ask(campaign, std::move(goOn));
}

void MenuManager::ChooseBoxesOrStart(const std::string& scene) {
    // The scene name is captured by copy because the answer comes after this call has returned,
    // when the caller's string may be gone.
    if (AskFirst(true, [this, scene] { BoxesOrStart(scene); })) return;
    BoxesOrStart(scene);
}

void MenuManager::BoxesOrStart(const std::string& scene) {
    BoxSelection* boxes = boxSelectionPanel ? boxSelectionPanel->GetComponent<BoxSelection>() : nullptr;
    if (boxes && boxes->AnyOwned()) {
        OpenBoxSelectionPanel();
        return;
    }
    // Nothing to choose: no earlier choice rides along either.
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
    StartCampaign(scene);
}

void MenuManager::OpenLeaderboardPanel() {
    if (leaderboardPanel) leaderboardPanel->SetActive(true);
    // The panel opens even with no region selected or a region without a template; the board is
    // then not asked for.
    const SingleCampaign* region = campaignManager ? campaignManager->selectedCampaign : nullptr;
    if (getScore && region && region->campaignTemplate)
        getScore->DisplayLeaderBoard(region->campaignTemplate->levelID);
    Click(clickSound);
}

void MenuManager::CloseLeaderboardPanel() {
    if (leaderboardPanel) leaderboardPanel->SetActive(false);
    Click(clickSound);
}

// Must run inside the caller's open transaction, as it commits nothing itself. One box is taken
// per chosen kind, however large that kind's bonus is.
void MenuManager::ConsumeBoxes() {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer) return;
    for (CurrencyType kind : kCurrencyTypes) {
        if (transfer->GetBonus(kind) <= 0) continue;
        if (userManager && userManager->LoadResourceCount(kind) > 0) {
            userManager->AddResource(kind, -1);
            continue;
        }
        engine::Log::Warning("No " + std::string(CurrencyTypeName(kind)) + " box left: its bonus is dropped");
        transfer->SetBonus(kind, 0);
        if (std::optional<TileType> tile = BoxTile(kind)) {
            auto& tiles = transfer->bonusTiles;
            // Takes out a single matching tile: with House and Forester chosen and no house box
            // left, the list goes from {House, Forester} to {Forester}.
            if (auto it = std::find(tiles.begin(), tiles.end(), *tile); it != tiles.end()) tiles.erase(it);
        }
    }
}

// The template is checked before anything is paid. The save is removed after the commit, so a
// start that fails on payment leaves the saved game in place.
void MenuManager::StartCampaign(const std::string& scene) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !transfer->currentLevelTemplate) {
        engine::Log::Warning("MenuManager: no region chosen to start");
        return;
    }
    // The boxes taken as one: a start cut half-way must not have taken some of them.
    engine::ISettings* store = engine().services.settings;
    engine::SettingsTransaction take(store, "take the start boxes");
    // Without a settings store there is no transaction to wait for, and the start goes on.
    if (store && !take.ok()) return;
    ConsumeBoxes();
    if (store && !take.Commit()) {
        engine::Log::Warning("MenuManager: the boxes could not be taken, the level is not started");
        if (userManager) userManager->UpdateScarabCount();
        return;
    }
    transfer->savedGame = nullptr;
    // InGameMenu reads this flag after a victory: a level is noted as the last one won when it is
    // false.
    transfer->isChallenge = false;
    // The new game takes the saved one's place.
    if (saveManager) saveManager->RemoveSave(true);
    Click(clickSound);
    engine().LoadScene(scene);
}

void MenuManager::OpenChallengeStartOptions() {
    if (!saveManager) return;
    const std::string path = saveManager->CampaignSaveFilePath(false);
    engine::Log::Info("Path to save - " + path);
    const bool exists = saveManager->CampaignSaveExist(false);
    engine::Log::Info(std::string("Save exists - ") + (exists ? "True" : "False"));
    // False stands for the challenge save here, true for the campaign's. With no campaign manager
    // to offer the save, the challenge panel opens instead.
    if (exists && campaignManager)
        campaignManager->OpenLoadLevelPanel(false);
    else
        ChallangePanelOpen();
}

void MenuManager::ChallangePanelOpen() {
    if (getScore) getScore->RefreshData();
    // A challenge save stays while the panel and its boards are looked at; the start asks first.
    // Hidden without its own click: this panel's click follows.
    if (campaignManager && campaignManager->loadLevelPanel) campaignManager->loadLevelPanel->SetActive(false);
    if (SceneTransferObject* transfer = SceneTransferObject::current) {
        // Set even when the week has no record. ChallengeStartRefusal compares against this, so a
        // template chosen elsewhere afterwards blocks the challenge until this panel is opened
        // again.
        transfer->currentLevelTemplate = challenge;
        // The record, its week and its board all of the moment the menu read the record: a menu left
        // open across Monday still plays, saves and uploads the week it shows.
        const int32_t week = saveManager ? saveManager->RecordWeek() : 0;
        std::optional<ChallengeMapData> record =
            saveManager ? saveManager->LoadChallengeTemplate(week) : std::nullopt;
        // A null record is how the rest of the menu learns that there is no challenge;
        // ChallengeStartRefusal then turns the start down.
        transfer->challengeData = record ? std::make_shared<ChallengeMapData>(std::move(*record)) : nullptr;
        transfer->challengeWeek = week;
        transfer->challengeWeekYear = saveManager ? saveManager->RecordWeekYear() : 0;
        transfer->challengeWeekID = saveManager ? saveManager->RecordBoard() : 0;
        if (transfer->challengeData && challenge) challenge->FillTemplateFromChallengeData();
    }
    if (chellengeManager) chellengeManager->DisplayChallengeDescription();
    if (challengePanel) challengePanel->SetActive(true);
    Click(clickSound);
}

void MenuManager::ChallengePanelClose() {
    if (challengePanel) challengePanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenChallengeLeaderboardPanel() {
    if (leaderboardChallengePanel) leaderboardChallengePanel->SetActive(true);
    Click(clickSound);
}

void MenuManager::CloseChallengeLeaderboardPanel() {
    if (leaderboardChallengePanel) leaderboardChallengePanel->SetActive(false);
    Click(clickSound);
}

std::string MenuManager::ChallengeStartRefusal() const {
    // The ticket is looked at first, so a player lacking both ticket and record is told about the
    // ticket. An empty answer also guarantees that userManager and the transfer object exist,
    // which StartChallenge relies on.
    if (!userManager || userManager->LoadResourceCount(CurrencyType::ticket) < 1) return "no ticket left";
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Without the week's record the game would make up a map that is no one's challenge.
    if (!transfer || !transfer->challengeData || !challenge || transfer->currentLevelTemplate != challenge)
        return "there is no challenge this week";
    return {};
}

void MenuManager::RefuseChallenge() {
    Click(noSound);
    engine::Object* target = startChallengeButton;
    if (!target) return;
    engine::TweenManager& tweens = engine().tweens();
    // The three turns are queued together, and each delay is the sum of the durations before it:
    // to -3 by 0.15 s, to 3 by 0.35 s (0.15 + 0.2), back to 0 by 0.5 s.
    tweens.RotateZ(target, -3, 0.15f);
    tweens.RotateZ(target, 3, 0.2f).SetDelay(0.15f);
    tweens.RotateZ(target, 0, 0.15f).SetDelay(0.35f);
}

void MenuManager::OpenBoxSelectionChallengePanel() {
    // Refused before the question, so nobody is asked to give up a save for a challenge that
    // cannot start.
    if (!ChallengeStartRefusal().empty()) {
        RefuseChallenge();
        return;
    }
    if (AskFirst(false, [this] { BoxesOrChallenge(); })) return;
    BoxesOrChallenge();
}

void MenuManager::BoxesOrChallenge() {
    // As the campaign's Start: one tap when there is nothing to choose.
    BoxSelection* boxes = boxSelectionPanel ? boxSelectionPanel->GetComponent<BoxSelection>() : nullptr;
    if (!boxes || !boxes->AnyOwned()) {
        if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
        StartChallenge(gameSceneName);
        return;
    }
    OpenBoxSelectionPanel();
}

void MenuManager::StartChallenge(const std::string& scene) {
    // Checked again because the question or the box panel may have stood open since the first
    // check.
    if (const std::string why = ChallengeStartRefusal(); !why.empty()) {
        engine::Log::Info("The challenge is not started: " + why);
        RefuseChallenge();
        return;
    }
    {
        // The ticket and the boxes as one: paid in full or not at all.
        engine::ISettings* store = engine().services.settings;
        engine::SettingsTransaction take(store, "take the challenge's ticket and boxes");
        if (store && !take.ok()) return;
        // The ticket goes first: if it cannot be taken, the return comes before any box is touched
        // and without a commit.
        if (!userManager->AddResource(CurrencyType::ticket, -1)) {
            RefuseChallenge();
            return;
        }
        ConsumeBoxes();
        if (store && !take.Commit()) {
            engine::Log::Warning("MenuManager: the ticket could not be taken, the challenge is not started");
            userManager->UpdateScarabCount();
            return;
        }
    }
    SceneTransferObject* transfer = SceneTransferObject::current;
    transfer->savedGame = nullptr;
    transfer->isChallenge = true;
    // Reached after the payment is committed, so a refused or failed start keeps the old challenge
    // save.
    if (saveManager) saveManager->RemoveSave(false);
    engine().LoadScene(scene);
    Click(clickSound);
}

void MenuManager::QuitGame() {
    Click(clickSound);
    // Calling an empty std::function throws, so a menu with no quit wired just clicks.
    if (quit) quit();
}

}  // namespace kemet
