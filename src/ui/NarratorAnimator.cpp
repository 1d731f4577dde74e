/*
 * Picks the narrator's sprite on each update from the speaking flag and a running clock.
 */
#include "ui/NarratorAnimator.h"

#include <cmath>

#include "engine/ui/Image.h"

namespace kemet {

void NarratorAnimator::Start() {
    if (image && still) image->sprite = still;
}

void NarratorAnimator::Update(float dt) {
    if (!image) return;
    if (!speaking || speakingFrames.empty() || framesPerSecond <= 0) {
        // Each line starts from the first mouth frame.
        time_ = 0;
        if (still) image->sprite = still;
        return;
    }
    // At 8 frames a second with 3 frames, 0.5 seconds gives 4, which wraps to frame 1.
    const auto frame = static_cast<std::size_t>(std::floor(time_ * framesPerSecond)) % speakingFrames.size();
    image->sprite = speakingFrames[frame];
    time_ += dt;
}

}  // namespace kemet
