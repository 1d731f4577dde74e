/*
 * Turns a press of the back key into one closing step. Update hands the press to CloseTopmost,
 * which tests the menu's panels, the HUD's panels, the gauges and the selected tile in that order
 * and returns at the first match. The order of the blocks is therefore the rule for what lies on
 * top.
 */
#include "ui/BackButtonHandlerGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "play/DisasterManipulator.h"
#include "play/GameManager.h"
#include "ui/InGameMenu.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

// Null counts as not showing, so a panel that was never wired is passed over.
bool Showing(const engine::Object* o) {
    return o && o->activeSelf();
}

}  // namespace

void BackButtonHandlerGame::Update(float) {
    if (!engine().GetKeyDown(engine::Key::Back)) return;
    engine::Log::Info("In back button handler");
    if (!CloseTopmost()) engine::Log::Info("Nothing to close");
}

bool BackButtonHandlerGame::CloseTopmost() {
    // The menu's full-screen panels first, in the order they stack: what the player sees goes first.
    if (inGameMenu) {
        if (Showing(inGameMenu->spinPanel)) {
            engine::Log::Info("Back button spinPanel");
            inGameMenu->spinPanel->SetActive(false);
            return true;
        }
        if (Showing(inGameMenu->encyclopediaPanel)) {
            engine::Log::Info("Back button encyclopediaPanel");
            inGameMenu->encyclopediaPanel->SetActive(false);
            return true;
        }
        if (Showing(inGameMenu->menuPanel)) {
            engine::Log::Info("Back button menuPanel");
            // The pause panel closes through the menu's own method, not a bare SetActive(false)
            // like the two above, because time has to run again too.
            inGameMenu->ResumeSilently();
            return true;
        }
    }
    if (hud) {
        if (Showing(hud->buildingsPanel)) {
            engine::Log::Info("Back button buildingsPanel");
            hud->HideAvailableBuildings();
            return true;
        }
        if (Showing(hud->tileDescriptionPanel)) {
            engine::Log::Info("Back button tileDescriptionPanel");
            hud->CloseDescription();
            return true;
        }
    }
    // ToggleRiskInfo flips the state, so it is called only on a gauge whose isToggle is set. With
    // two details open, the earlier gauge in the list goes first.
    for (DisasterManipulator* gauge : gauges) {
        if (gauge && gauge->isToggle) {
            engine::Log::Info("Back button risk detail");
            gauge->ToggleRiskInfo();
            return true;
        }
    }
    if (hud && game && game->selectedTile) {
        engine::Log::Info("Back button selectedTile");
        hud->LeaveSelectedTile();
        return true;
    }
    return false;
}

}  // namespace kemet
