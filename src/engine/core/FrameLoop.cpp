#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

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
    const uint64_t pacedSteps = engine_.tweens().pacedSteps();
    for (int i = 0; i < due; ++i) {
        if (!host_.KeepGoing()) return false;
        engine_.Step(static_cast<float>(FramePacer::kFrameSeconds));
        pacer_.Ran();
        ++framesRun_;
        host_.AfterFrame(engine_);
    }
    if (due > 0) {
        const bool changed = host_.Show(engine_);
        // A still picture that changed only where a paced animation stepped is still in between.
        const bool paced = engine_.tweens().pacedSteps() != pacedSteps && stillFrames_ >= kStillFrames;
        if (!changed)
            stillFrames_ += due;
        else if (!paced)
            stillFrames_ = 0;
    }
    const int tweenFrames = FramesUntil(engine_.tweens().NextChange(engine_.time.timeScale));
    const bool still = stillFrames_ >= kStillFrames && tweenFrames > 1;
    const int later = still ? std::min(kIdleStride, tweenFrames) - 1 : 0;
    host_.WaitUntil(pacer_.next() + later * FramePacer::kFrameSeconds);
    return true;
}

int FrameLoop::FramesUntil(double seconds) {
    if (!(seconds < kIdleStride * FramePacer::kFrameSeconds)) return kIdleStride;
    // The frame whose end reaches `seconds`; the slack keeps a whole number of frames whole.
    return std::max(1, static_cast<int>(std::ceil(seconds / FramePacer::kFrameSeconds - 1e-6)));
}

void FrameLoop::Run() {
    while (Turn()) {
    }
}

}  // namespace engine
