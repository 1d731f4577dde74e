#include "ui/InGameMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/SceneTransferObject.h"
#include "sound/SoundManager.h"

namespace kemet {

namespace {
// An object the scene left unset is skipped, so callers need no null checks of their own.
void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}
bool Showing(const engine::Object* o) {
    return o && o->activeSelf();
}
}  // namespace

void InGameMenu::Click() {
    if (soundManager) soundManager->Play(clickSound);
}

void InGameMenu::SetCameraZ(float z) {
    if (vfxCamera) vfxCamera->transform.localPosition.z = z;
}

void InGameMenu::OpenMenuPanel() {
    Show(menuPanel, true);
    // The camera sits at z 100 while the panel is up and at -1 in play, the same two places
    // Loading uses.
    SetCameraZ(100);
    engine().time.timeScale = 0;
    Click();
}

void InGameMenu::CloseMenuPanel() {
    ResumeSilently();
    Click();
}

void InGameMenu::ResumeSilently() {
    Show(menuPanel, false);
    engine().time.timeScale = 1;
    SetCameraZ(-1);
}

void InGameMenu::OpenObjectivePanel() {
    Show(encyclopediaPanel, true);
    Click();
}

void InGameMenu::CloseObjectivePanel() {
    Show(encyclopediaPanel, false);
    Click();
}

void InGameMenu::OpenBuildingsViewport() {
    Show(disastersViewport, false);
    Show(disasterButton, true);
    Show(buildingsViewport, true);
    Show(buildingsButton, false);
    if (soundManager && game) soundManager->Play(game->clickSound);
}

void InGameMenu::OpenDisastersViewport() {
    Show(disastersViewport, true);
    Show(disasterButton, false);
    Show(buildingsViewport, false);
    Show(buildingsButton, true);
    if (soundManager && game) soundManager->Play(game->clickSound);
}

void InGameMenu::Start() {
    if (game && game->wheelSpun) DisableSpinButton();
}

void InGameMenu::DisableSpinButton() {
    if (!spinButton) return;
    spinButton->interactable = false;
    if (auto* img = spinButton->gameObject->GetComponent<engine::Image>()) img->sprite = disableSpinButton;
}

void InGameMenu::OpenSpinPanel() {
    Show(spinPanel, true);
    DisableSpinButton();
    Click();
}

void InGameMenu::SpinUsed() {
    if (!game) return;
    game->wheelSpun = true;
    DisableSpinButton();
    // Into the save at once: a quit (or a kill) and a continue must not offer the spin again. A won
    // level has no save to keep it in.
    if (!game->isCompleted && saves) saves->SaveLevel();
}

void InGameMenu::CloseSpinPanel() {
    Show(spinPanel, false);
    Click();
}

bool InGameMenu::SaveOnLeaving() {
    if (game && Showing(game->winScreen)) {
        // A won level is over: nothing of it is left to continue. A game of the other kind in
        // progress (a challenge paid with a ticket, while a campaign level was won) stays.
        if (saves) saves->RemoveSaveOfLevelInPlay();
        if (SceneTransferObject* transfer = SceneTransferObject::current) {
            transfer->savedGame = nullptr;
            if (!transfer->isChallenge) transfer->lastWonLevel = transfer->currentLevelTemplate;
        }
        return true;
    }
    return !saves || saves->SaveLevel();
}

void InGameMenu::QuitGame() {
    // SaveOnLeaving stands first so that the second quit tries the save again before leaving
    // without it.
    if (!SaveOnLeaving() && !leaveUnsaved_) {
        leaveUnsaved_ = true;
        Click();
        return;
    }
    engine().LoadScene(kMenuSceneName);
    Click();
}

}  // namespace kemet
