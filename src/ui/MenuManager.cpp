#include "ui/MenuManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "meta/CampaignManager.h"
#include "meta/SingleCampaign.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "quests/QuestManager.h"
#include "scores/GetScore.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

namespace {

// The tile a house or forester box places around the camp.
std::optional<TileType> BoxTile(CurrencyType kind) {
    if (kind == CurrencyType::house) return TileType::House;
    if (kind == CurrencyType::forester) return TileType::Forester;
    return std::nullopt;
}

}  // namespace

void MenuManager::Start() {
    if (SoundManager* sound = SoundManager::current) sound->PlayMusic(sound->menuMusic, sound->musicSource);
}

void MenuManager::Click(const engine::AudioClipPtr& clip) const {
    if (SoundManager::current && clip) SoundManager::current->Play(clip);
}

void MenuManager::OpenSettingsPanel() {
    if (settingsPanel) settingsPanel->SetActive(true);
    Click(clickSound);
    if (SoundManager::current) SoundManager::current->GetSliders();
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

void MenuManager::OpenLeaderboardPanel() {
    if (leaderboardPanel) leaderboardPanel->SetActive(true);
    const SingleCampaign* region = campaignManager ? campaignManager->selectedCampaign : nullptr;
    if (getScore && region && region->campaignTemplate)
        getScore->DisplayLeaderBoard(region->campaignTemplate->levelID);
    Click(clickSound);
}

void MenuManager::CloseLeaderboardPanel() {
    if (leaderboardPanel) leaderboardPanel->SetActive(false);
    Click(clickSound);
}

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
            if (auto it = std::find(tiles.begin(), tiles.end(), *tile); it != tiles.end()) tiles.erase(it);
        }
    }
}

void MenuManager::StartCampaign(const std::string& scene) {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (!transfer || !transfer->currentLevelTemplate) {
        engine::Log::Warning("MenuManager: no region chosen to start");
        return;
    }
    transfer->savedGame = nullptr;
    transfer->isChallenge = false;
    ConsumeBoxes();
    Click(clickSound);
    engine().LoadScene(scene);
}

void MenuManager::QuitGame() {
    Click(clickSound);
    if (quit) quit();
}

}  // namespace kemet
