#include "scenes/TutorialSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/ToggleTutorial.h"

namespace kemet {

void BuildTutorialSwitch(MenuBuild& b, engine::Object* panel, float y) {
    ui::MakeLabel(panel, "TutorialCaption", {-90, y}, {200, 36}, b.Text("settings.tutorial"), 24,
                  menu_look::kInk, engine::Label::Align::Left);
    // Drawn in switch units, six canvas units each, so the knob rests at x -3 or 3 as the switch expects.
    constexpr float kUnit = 6;
    engine::Object* o = b.e.CreateObject("ToggleTutorial", panel);
    o->transform.localPosition = {130, y, 0};
    o->transform.localScale = {kUnit, kUnit, 1};
    engine::Image* track =
        ui::MakeImage(o, "Track", {0, 0}, {14, 7}, engine::Color::White(), b.Sprite("switch_track"));
    track->borderScale = 1;
    engine::Image* knob = ui::MakeImage(o, "Knob", {ToggleTutorial::kOnX, 0}, {6, 6}, engine::Color::White(),
                                        b.Sprite("switch_on"));
    auto* button = o->AddComponent<engine::Button>();
    button->size = {14, 9};  // a finger tall (54 canvas units) over the 42-unit track
    button->targetGraphic = track;
    auto* toggle = o->AddComponent<ToggleTutorial>();
    toggle->toggleButton = knob->gameObject;
    toggle->onButton = b.Sprite("switch_on");
    toggle->offButton = b.Sprite("switch_off");
    toggle->clickSound = b.sounds.Get("click");
    toggle->soundManager = SoundManager::current;
    button->AddListener([toggle] { toggle->ToggleTutorialDialogue(); });
}

}  // namespace kemet
