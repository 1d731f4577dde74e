/*
 * Queues three turns end to end, finishing at 0.15, 0.35 and 0.5 seconds.
 */
#include "meta/RefusalShake.h"

#include "engine/core/Tween.h"

namespace kemet {

void RefusalShake(engine::TweenManager& tweens, engine::Object* target) {
    if (!target) return;
    tweens.RotateZ(target, -3, 0.15f);
    tweens.RotateZ(target, 3, 0.2f).SetDelay(0.15f);
    tweens.RotateZ(target, 0, 0.15f).SetDelay(0.35f);
}

}  // namespace kemet
