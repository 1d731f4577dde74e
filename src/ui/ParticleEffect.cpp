/*
 * Plays the frames once against a clock that Play resets, then switches the object off.
 */
#include "ui/ParticleEffect.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace kemet {

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0;
    gameObject->SetActive(true);
    Show(0);
}

void ParticleEffect::Show(size_t frame) {
    auto* image = gameObject->GetComponent<engine::Image>();
    if (image && frame < frames.size()) image->sprite = frames[frame];
}

void ParticleEffect::Update(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    // With 0.08 seconds a frame, 0.2 elapsed gives frame 2. A frame time of zero or less ends the
    // burst on its first update.
    const size_t frame = frameTime > 0 ? static_cast<size_t>(elapsed_ / frameTime) : frames.size();
    if (frame >= frames.size()) {
        playing_ = false;
        gameObject->SetActive(false);
        return;
    }
    Show(frame);
}

}  // namespace kemet
