/*
 * Builds the settings panel's tutorial row from its layout entries: a caption, a track image with
 * a knob, and a button whose click is passed to the ToggleTutorial component on the same object.
 * The component gets the knob, its two sprites and the click sound before the listener that uses
 * it is added.
 */
#include "scenes/TutorialSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/ToggleTutorial.h"

namespace kemet {

void BuildTutorialSwitch(MenuBuild& b, engine::Object* panel, const engine::LayoutEntry& settings) {
    b.kit.MakeLabel(panel, settings["TutorialCaption"]);
    // Drawn in switch units (the entry's scale), so the knob rests at x -3 or 3 as the switch expects.
    const engine::LayoutEntry& look = settings["ToggleTutorial"];
    engine::Object* o = b.kit.MakeObject(panel, look);
    engine::Image* track = b.kit.MakeImage(o, look["Track"]);
    const engine::LayoutEntry& knobLook = look["Knob"];
    engine::Image* knob = b.kit.MakeImage(o, knobLook);
    // The switch's own constant replaces the x from the layout, so the knob starts on the on side;
    // its y stays as laid out.
    knob->gameObject->transform.localPosition.x = ToggleTutorial::kOnX;
    engine::Button* button = engine::LayoutKit::AddButton(o, look);
    button->targetGraphic = track;
    auto* toggle = o->AddComponent<ToggleTutorial>();
    toggle->toggleButton = knob->gameObject;
    toggle->onButton = b.Sprite(knobLook.sprite);
    toggle->offButton = b.Sprite(knobLook.SpriteOf("off"));
    toggle->clickSound = b.sounds.Get("click");
    toggle->soundManager = SoundManager::current;
    button->AddListener([toggle] { toggle->ToggleTutorialDialogue(); });
}

}  // namespace kemet
