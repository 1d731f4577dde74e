#include "ui/SpriteAnimation.h"

#include <cmath>

#include "engine/ui/Image.h"

namespace kemet {

void SpriteAnimation::Start() {
    if (image && !frames.empty()) image->sprite = frames.front();
}

void SpriteAnimation::Update(float dt) {
    if (!image || frames.empty() || framesPerSecond <= 0) return;
    time_ += dt;
    size_t n = frames.size();
    size_t i = static_cast<size_t>(std::floor(time_ * framesPerSecond));
    i = loop ? i % n : std::min(i, n - 1);
    // Most frames show the picture already there: a shared_ptr copy would still touch its counts.
    if (image->sprite != frames[i]) image->sprite = frames[i];
}

}  // namespace kemet
