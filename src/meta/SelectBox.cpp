/*
 * Toggles a box in and out of the next level's transfer object and redraws the number left on each
 * fixed update. The stored count is only read, so a choice is subtracted for display: with 3
 * owned, choosing shows 2 and putting back shows 3.
 */
#include "meta/SelectBox.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "meta/RefusalShake.h"
#include "meta/ShopManager.h"
#include "play/SceneTransferObject.h"
#include "sound/SoundManager.h"

namespace kemet {

void SelectBox::Play(const engine::AudioClipPtr& clip) const {
    if (soundManager && clip) soundManager->Play(clip);
}

int32_t SelectBox::OwnedCount() const {
    return shopManager ? shopManager->OwnedCount(currencyType) : 0;
}

void SelectBox::ShowCount() {
    if (boxCount) boxCount->text = std::to_string(ShownCount());
}

// A choice is not cleared here: opening the panel clears every choice, and a tap that came before the
// box's first frame (a scripted one) keeps its bonus in the scene-transfer object.
void SelectBox::Start() {
    if (shopManager) bonus = shopManager->GetBoxBonus(currencyType);
    ShowCount();
}

void SelectBox::FixedUpdate() {
    ShowCount();
}

// Resets the look and the flag only; a bonus or tile already in the transfer object stays there.
void SelectBox::RestartBox() {
    if (resourceImage) resourceImage->sprite = unselectedSprite;
    isSelected = false;
    ShowCount();
}

void SelectBox::Click() {
    SceneTransferObject* transfer = SceneTransferObject::current;
    if (isSelected) {
        isSelected = false;
        if (resourceImage) resourceImage->sprite = unselectedSprite;
        if (transfer) {
            transfer->SetBonus(currencyType, 0);
            auto& tiles = transfer->bonusTiles;
            // Erases one match, not all, because another box may have added the same tile type: of
            // two equal tiles, one remains.
            if (tileType != TileType::None)
                if (auto it = std::find(tiles.begin(), tiles.end(), tileType); it != tiles.end())
                    tiles.erase(it);
        }
    } else if (ShownCount() <= 0) {
        // Reached only while unselected, so the shown count equals the owned count: 0 is refused,
        // 1 is accepted and then shows 0.
        Play(noSound);
        RefusalShake(engine().tweens(), gameObject);
    } else {
        isSelected = true;
        if (resourceImage) resourceImage->sprite = selectedSprite;
        if (transfer) {
            transfer->SetBonus(currencyType, bonus);
            if (tileType != TileType::None) transfer->bonusTiles.push_back(tileType);
        }
    }
    ShowCount();
    Play(clickSound);
}

}  // namespace kemet
