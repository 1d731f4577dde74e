#pragma once
// The settings panel's tutorial switch: its knob shows the stored "tutorial" setting (on when the key
// was never stored) and a press flips it.
#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"

namespace engine {
class Object;
}

namespace kemet {

class SoundManager;

class ToggleTutorial : public engine::Component {
  public:
    // Where the knob rests, in its parent's units.
    static constexpr float kOnX = 3;
    static constexpr float kOffX = -3;

    engine::Object* toggleButton = nullptr;  // the knob; its Image shows the state
    engine::SpritePtr offButton;
    engine::SpritePtr onButton;
    engine::AudioClipPtr clickSound;
    SoundManager* soundManager = nullptr;  // plays the click; may be null

    void Start() override;
    void ToggleTutorialDialogue();

  private:
    void Show(bool on);
};

}  // namespace kemet
