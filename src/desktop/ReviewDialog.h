#pragma once
// The desktop's stand-in for the store's rating dialog: a small card at the foot of the screen asking
// "Enjoying Kemet?". It never blocks play (taps beside it reach the game), and whatever the player
// picks, or if they let it be, the flow is done.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Engine;
}

namespace kemet {

struct ReviewDialogLook {
    engine::SpritePtr panel;   // sliced
    engine::SpritePtr button;  // sliced
};

class ReviewDialog : public engine::Component {
  public:
    float secondsLeft = 20;        // then it goes away by itself, as the store's does
    std::function<void()> onDone;  // once: answered, gone by itself, or destroyed with its scene

    static ReviewDialog* Show(engine::Engine& e, const ReviewDialogLook& look, float seconds);

    void Update(float dt) override;
    void OnDestroy() override;
    void Answer();

  private:
    void Done();
    bool done_ = false;
};

}  // namespace kemet
