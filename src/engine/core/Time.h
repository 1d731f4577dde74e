#pragma once
// The frame loop's times (engine::Time: scaled and unscaled frame time, the global time scale). Not
// the local date (Clock, DateTime) nor the game's calendar (TimeSystem in play/).
#include <cstdint>

namespace engine {

// Frame time as the components see it. deltaTime is scaled by timeScale; the unscaled frame time is
// clamped so one long stall (a debugger, a suspended phone) never becomes one giant step.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float timeScale = 1.0f;  // 0 while the in-game menu is open: no scaled time passes
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;  // scaled seconds since the engine started
    double unscaledTime = 0;
    int64_t frameCount = 0;
};

}  // namespace engine
