#include "ui/WinScreenAnimation.h"

#include "engine/core/Engine.h"

namespace kemet {

namespace {

// Grow over `grow` seconds after `delay`, then settle over 0.25 s.
void PopIn(engine::Engine& e, engine::Object* o, float delay, float grow) {
    if (!o) return;
    e.tweens().Scale(o, {1.2f, 1.2f, 0}, grow).SetDelay(delay).SetEase(engine::Ease::InOutCubic);
    e.tweens().Scale(o, {1, 1, 0}, 0.25f).SetDelay(delay + grow).SetEase(engine::Ease::InOutCubic);
}

}  // namespace

void WinScreenAnimation::Start() {
    engine::Engine& e = engine();
    PopIn(e, winHeader, 0.0f, 0.7f);
    PopIn(e, yearPanel, 1.3f, 0.3f);
    PopIn(e, rewardPanel, 1.9f, 0.3f);
    PopIn(e, menuButton, 2.6f, 0.3f);
}

}  // namespace kemet
