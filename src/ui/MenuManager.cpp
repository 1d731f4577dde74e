#include "ui/MenuManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "meta/BoxSelection.h"
#include "meta/ShopManager.h"
#include "model/CurrencyType.h"
#include "model/SettingsKeys.h"
#include "play/SceneTransferObject.h"
#include "quests/QuestManager.h"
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
    Click(clickSound);
}

void MenuManager::CloseAdPanel() {
    if (adPanel) adPanel->SetActive(false);
    Click(clickSound);
}

void MenuManager::OpenBoxSelectionPanel() {
    if (BoxSelection* boxes = boxSelectionPanel ? boxSelectionPanel->GetComponent<BoxSelection>() : nullptr)
        boxes->RestartBoxes();
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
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

void MenuManager::ChooseBoxesOrStart(const std::string& scene) {
    BoxSelection* boxes = boxSelectionPanel ? boxSelectionPanel->GetComponent<BoxSelection>() : nullptr;
    if (boxes && boxes->AnyOwned()) {
        OpenBoxSelectionPanel();
        return;
    }
    // Nothing to choose: no earlier choice rides along either.
    if (SceneTransferObject::current) SceneTransferObject::current->RestartBonuses();
    StartCampaign(scene);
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
