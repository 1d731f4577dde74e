/*
 * Closes one open menu panel for each press of the back key. Update passes the press to
 * CloseFirstOpen, which builds a table of panels with their log lines and hides the first one that
 * is active. The table is built anew on each call, so it uses the panel pointers as they are at
 * that moment.
 */
#include "ui/BackButtonHandlerMenu.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "meta/CampaignManager.h"
#include "meta/ShopManager.h"
#include "ui/MenuManager.h"

namespace kemet {

void BackButtonHandlerMenu::Update(float) {
    if (!engine().GetKeyDown(engine::Key::Back)) return;
    engine::Log::Info("In back button handler");
    if (!CloseFirstOpen()) engine::Log::Info("Nothing to close");
}

// Position in the table decides what closes first, so a panel that opens over another must stand
// before it. With the reset question open over the settings panel, the first press hides the
// question and the second the settings.
bool BackButtonHandlerMenu::CloseFirstOpen() {
    MenuManager* m = menuManager;
    CampaignManager* c = campaignManager;
    // A panel the menu does not have is null and skipped.
    const std::pair<engine::Object*, const char*> order[] = {
        {resetConfirmPanel, "Back button resetConfirmPanel"},
        {saveLossPanel, "Back button saveLossPanel"},
        {m ? m->questPanel : nullptr, "Back button questPanel"},
        {m ? m->adPanel : nullptr, "Back button adPanel"},
        {m ? m->settingsPanel : nullptr, "Back button settingsPanel"},
        {shopManager ? shopManager->detailPanel : nullptr, "Back button detailPanel"},
        {m ? m->shopPanel : nullptr, "Back button shopPanel"},
        {m ? m->boxSelectionPanel : nullptr, "Back button boxSelectionPanel"},
        {m ? m->leaderboardPanel : nullptr, "Back button leaderboardPanel"},
        {c ? c->loadLevelPanel : nullptr, "Back button loadLevelPanel"},
        {c ? c->campaignPanel : nullptr, "Back button campaignPanel"},
        {m ? m->leaderboardChallengePanel : nullptr, "Back button leaderboardChallengePanel"},
        {m ? m->challengePanel : nullptr, "Back button challengePanel"},
    };
    // The null test must come first, since the managers and their panels may be missing.
    for (const auto& [panel, line] : order) {
        if (!panel || !panel->activeInHierarchy()) continue;
        engine::Log::Info(line);
        panel->SetActive(false);
        return true;
    }
    return false;
}

}  // namespace kemet
