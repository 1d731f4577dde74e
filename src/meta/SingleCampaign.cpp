/*
 * Moves one region button between its resting look and its selected look. UnselectCampaign folds
 * the stored results and purchases into isUnlocked and isBought, which this code turns on but
 * never off, and then picks the resting sprite. SelectCampaign has the manager unselect the
 * campaigns first, then marks this button and passes its level to the scene transfer object and
 * the manager's info display.
 */
#include "meta/SingleCampaign.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/CampaignManager.h"
#include "model/SettingsKeys.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"

namespace kemet {

void SingleCampaign::Show(const engine::SpritePtr& look) {
    if (buttonImage) buttonImage->sprite = look;
}

void SingleCampaign::UnselectCampaign() {
    const engine::ISettings* store = engine().services.settings;
    // A region with no predecessor is available from its content alone: there is no result to read.
    if (!isUnlocked && previousCampaignTemplate && store &&
        settings::GetRegionResult(*store, previousCampaignTemplate->levelName) != 0)
        isUnlocked = true;
    // The look of an owned region goes on first; it stays unless the end of the method finds the
    // region not owned and a manager to supply the other sprites.
    Show(isUnlocked ? availableCampaign : notAvailableCampaign);
    if (button) button->interactable = isUnlocked;
    if (mapIcon) mapIcon->SetActive(false);
    if (isBought || !campaignTemplate) return;
    if (store && settings::IsRegionBought(*store, campaignTemplate->levelName)) {
        isBought = true;
        return;
    }
    if (manager) Show(isUnlocked ? manager->interactableLockedCampagin : manager->lockedCampaign);
}

void SingleCampaign::SelectCampaign() {
    if (!manager || !campaignTemplate) {
        engine::Log::Warning("SingleCampaign: a region button without a manager or a level");
        return;
    }
    // Has to precede the marking below: UnselectCampaign hides the marker and resets the sprite,
    // so running it on this button afterwards would undo the selection.
    manager->UnselectAllCampaigns();
    manager->selectedCampaign = this;
    if (SceneTransferObject::current) SceneTransferObject::current->currentLevelTemplate = campaignTemplate;
    if (mapIcon) mapIcon->SetActive(true);
    Show(isBought ? focusCampaign : manager->selectedLockedCampaign);
    const engine::ISettings* store = engine().services.settings;
    // Without stored settings the region shows as having no result, 0.
    const int32_t result = store ? settings::GetRegionResult(*store, campaignTemplate->levelName) : 0;
    manager->DisplayCampaignInfo(campaignTemplate->levelName, campaignTemplate->levelObjective, result,
                                 campaignTemplate->startingYear, isBought, unlockCost);
    engine::Log::Info("Campaign highscore: " + std::to_string(result));
}

}  // namespace kemet
