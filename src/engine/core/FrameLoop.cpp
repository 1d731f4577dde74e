#include "engine/core/FrameLoop.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

int FramePacer::Due(double now) {
    if (!started_) {
        started_ = true;
        next_ = now + kFrameSeconds;
        return 0;
    }
    if (now < next_) return 0;
    // Time since the last frame ran; past a stall's limit the rest is lost, as a clamped frame lost it.
    if (now - (next_ - kFrameSeconds) > Time::kMaxDeltaTime)
        next_ = now - Time::kMaxDeltaTime + kFrameSeconds;
    // The slack keeps a whole number of frames whole after the division.
    return static_cast<int>(std::floor((now - next_) / kFrameSeconds + 1e-6)) + 1;
}

bool FrameLoop::Turn() {
    if (!host_.Pump(engine_)) return false;
    const int due = pacer_.Due(host_.Now());
    for (int i = 0; i < due; ++i) {
        if (!host_.KeepGoing()) return false;
        engine_.Step(static_cast<float>(FramePacer::kFrameSeconds));
        pacer_.Ran();
        ++framesRun_;
        host_.AfterFrame(engine_);
    }
    if (due > 0) stillFrames_ = host_.Show(engine_) ? 0 : stillFrames_ + due;
    const bool still = stillFrames_ >= kStillFrames && engine_.tweens().Count() == 0;
    host_.WaitUntil(pacer_.next() + (still ? (kIdleStride - 1) * FramePacer::kFrameSeconds : 0.0));
    return true;
}

void FrameLoop::Run() {
    while (Turn()) {
    }
}

}  // namespace engine
