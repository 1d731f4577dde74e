#pragma once
// Game time as the player reads it: three game seconds make a month and twelve months a year, so an
// elapsed time, a best time or a leaderboard score in game seconds shows as years with one decimal.
#include <string>

namespace kemet {

inline constexpr double kGameSecondsPerMonth = 3;
inline constexpr double kGameMonthsPerYear = 12;
inline constexpr double kGameSecondsPerYear = kGameSecondsPerMonth * kGameMonthsPerYear;

double GameYears(double gameSeconds);
// One decimal and "." as the mark in every locale, a half to the even tenth: "0.6" for 19.8 s, "0.8" for
// 30.6 s.
std::string FormatGameYears(double gameSeconds);

}  // namespace kemet
