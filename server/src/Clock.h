#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace kemet::scores {

// Time sources behind functions so tests can fix "today" and drive the rate limiter.
struct Clock {
    std::function<std::chrono::year_month_day()> today;
    std::function<std::chrono::steady_clock::time_point()> steady;
    std::function<std::int64_t()> microsSinceEpoch;

    static Clock system();
    // Fixed date; steady time and stamps still move so equal scores keep arrival order.
    static Clock fixedDay(std::chrono::year_month_day day);
};

}  // namespace kemet::scores
