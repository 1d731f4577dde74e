#pragma once
// The desktop's stand-in for the store's rating dialog: a small card asking "Enjoying Kemet?", between
// the main menu's title and its buttons. It never blocks play (taps beside it reach the game) and never
// covers a control: while a panel puts one where the card is (the campaign map opened after a win),
// the card stands aside, its time stopped, and comes back once the place is clear. Whatever the player
// picks, or if they let it be, the flow is done.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Render.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace kemet {

struct ReviewDialogLook {
    engine::SpritePtr panel;   // sliced
    engine::SpritePtr button;  // sliced
};

class ReviewDialog : public engine::Component {
  public:
    float secondsLeft = 20;        // shown this long, it goes away by itself, as the store's does
    std::function<void()> onDone;  // once: answered, gone by itself, or destroyed with its scene

    static ReviewDialog* Show(engine::Engine& e, const ReviewDialogLook& look, float seconds);

    void Update(float dt) override;
    void OnDestroy() override;
    void Answer();
    // Whether the card is out now (not standing aside for a control).
    bool showing() const;

    // Whether a control of the game (a button, slider, field, list or scroll view that takes a finger)
    // is shown somewhere over this rectangle of the canvas, outside `own`.
    static bool ControlUnder(const engine::Engine& e, const engine::Object* own, engine::Rect area);

  private:
    // Hides the card while a control lies where it would be, shows it again once none does; true while
    // it stands aside.
    bool StandAsideIfInTheWay();
    void Done();
    bool done_ = false;
    engine::Object* card_ = nullptr;
};

}  // namespace kemet
