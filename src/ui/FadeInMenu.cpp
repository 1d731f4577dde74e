#include "ui/FadeInMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace kemet {

void FadeInMenu::Start() {
    engine::Engine& e = engine();
    e.tweens().KillAll();
    // A pause left over from the game scene ends here.
    e.time.timeScale = 1;
    e.tweens().MoveLocalY(gameObject, kRestY, kSlideSeconds).SetEase(engine::Ease::OutElastic);
}

}  // namespace kemet
