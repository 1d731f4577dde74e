/*
 * Counts loadingTime down, shows one dot and then two as it shrinks, and hands over to the game
 * through Finish. Finish sets done_, which stops Update from running it twice.
 */
#include "ui/Loading.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "sound/SoundManager.h"
#include "ui/DialogueManager.h"

namespace kemet {

void Loading::SetText(const char* dots) {
    if (!loadingText) return;
    const engine::Localization* text = engine().services.localization;
    loadingText->text = (text ? text->Get("game.loading") : std::string("game.loading")) + dots;
}

void Loading::Start() {
    if (vfxCamera) vfxCamera->transform.localPosition.z = 100;
    SetText("");
    loadingTime = maxLoadingTime;
}

void Loading::Update(float dt) {
    if (done_) return;
    loadingTime -= dt;
    // With 1.5 seconds in all, one dot shows from 0.99 seconds left and two from 0.495. A maximum
    // of zero or less finishes on the first Update.
    const float left = maxLoadingTime > 0 ? loadingTime / maxLoadingTime : 0;
    if (left <= 0) {
        Finish();
    } else if (left <= 0.33f) {
        SetText("..");
    } else if (left <= 0.66f) {
        SetText(".");
    }
}

void Loading::Finish() {
    done_ = true;
    if (soundManager) soundManager->GameSceneMusic();
    if (vfxCamera) vfxCamera->transform.localPosition.z = -1;
    if (dialogueManager) dialogueManager->StartDialogue();
    if (loadingScreen) loadingScreen->SetActive(false);
}

}  // namespace kemet
