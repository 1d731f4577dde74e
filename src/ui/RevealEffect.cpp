/*
 * Start begins a routine that waits destroyTimer seconds and then destroys the object.
 */
#include "ui/RevealEffect.h"

#include "engine/core/Engine.h"

namespace kemet {

void RevealEffect::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine RevealEffect::DestroyLater() {
    co_await engine::Wait{destroyTimer};
    engine().Destroy(gameObject);
}

}  // namespace kemet
