/*
 * Draws the knob from the stored tutorial setting at start; a press writes the opposite value and
 * redraws the knob to match.
 */
#include "ui/ToggleTutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"
#include "sound/SoundManager.h"

namespace kemet {

void ToggleTutorial::Show(bool on) {
    if (!toggleButton) return;
    if (auto* image = toggleButton->GetComponent<engine::Image>()) image->sprite = on ? onButton : offButton;
    toggleButton->transform.localPosition = {on ? kOnX : kOffX, 0, 0};
}

void ToggleTutorial::Start() {
    const engine::ISettings* settings = engine().services.settings;
    // Without a settings service the switch shows on, the same fallback TutorialManager::Start
    // uses.
    Show(!settings || settings::Get(*settings, settings::tutorial) != 0);
}

void ToggleTutorial::ToggleTutorialDialogue() {
    // Without a settings service a press leaves the knob alone but still plays the click.
    if (engine::ISettings* settings = engine().services.settings) {
        const bool on = settings::Get(*settings, settings::tutorial) != 0;
        settings::Set(*settings, settings::tutorial, on ? 0 : 1);
        Show(!on);
    }
    if (soundManager) soundManager->Play(clickSound);
}

}  // namespace kemet
