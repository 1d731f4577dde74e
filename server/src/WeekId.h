#pragma once

#include <chrono>

namespace kemet::scores {

// ISO 8601 week number of a date (1..53).
unsigned isoWeek(std::chrono::year_month_day date);

// The game's challenge board id: ISO week followed by the calendar year (week 7 of 2026 gives 72026).
int weekIdOf(std::chrono::year_month_day date);

constexpr int kRegionCount = 9;

}  // namespace kemet::scores
