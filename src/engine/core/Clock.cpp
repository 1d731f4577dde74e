#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

IClock::~IClock() = default;

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(whole));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // No zone information to be had: fall back to UTC rather than a made-up date.
        return DateTime::FromEpochSeconds(static_cast<int64_t>(t));
    }
    // FromCivil carries a leap second (tm_sec 60) into the next minute.
    const DateTime civil = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                               local.tm_hour, local.tm_min, local.tm_sec);
    return civil.AddSeconds(duration<double>(now - whole).count());
}

}  // namespace engine
