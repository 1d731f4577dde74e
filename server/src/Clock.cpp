/*
 * Builds Clock values whose time sources are replaceable functions: system() fills all of them,
 * and fixedDay() starts from that and swaps only the date.
 */
#include "Clock.h"

namespace kemet::scores {

namespace {

std::int64_t systemMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock Clock::system() {
    Clock c;
    // The game builds week ids from the local date, so the server does too.
    c.today = [] {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        // localtime_r fills this local buffer, while localtime would share one between threads.
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
        localtime_r(&t, &local);
        return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    };
    c.steady = [] { return std::chrono::steady_clock::now(); };
    c.microsSinceEpoch = systemMicros;
    return c;
}

Clock Clock::fixedDay(std::chrono::year_month_day day) {
    Clock c = system();
    c.today = [day] { return day; };
    return c;
}

}  // namespace kemet::scores
