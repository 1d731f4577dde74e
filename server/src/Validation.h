#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kemet::scores {

// A checked input: the value, or why it was refused (a short text for the reply).
template <class T>
struct Checked {
    std::optional<T> value;
    std::string error;

    static Checked ok(T v) { return {std::move(v), {}}; }
    static Checked refused(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

// Scores are tenths of a second of game time: at least one tenth, and the cap (over 115 days)
// keeps junk off the boards.
constexpr double kMinScore = 1;
constexpr double kMaxScore = 1e8;
constexpr std::size_t kMaxNameLength = 16;
constexpr int kMinPlayerId = 100000;
constexpr int kMaxPlayerId = 999999;

// A region (0..8) or a week id whose week is 1..53 and whose year is within one of today's.
Checked<int> checkBoardId(std::string_view text, std::chrono::year_month_day today);

// The client writes floats in its culture's format, so "," is taken as a decimal point too.
Checked<double> checkScore(std::string_view text);

Checked<int> checkPlayerId(std::string_view text);

// Trimmed name of 1..16 code points, valid UTF-8, no control characters (C0, DEL, C1), ";", ",",
// "<" or ">".
Checked<std::string> checkName(std::string_view text);

// The game wraps the name of a position query in single quotes.
std::string_view stripQuotes(std::string_view text);

// Number of code points, or empty when the text is not valid UTF-8.
std::optional<std::size_t> utf8Length(std::string_view text);

}  // namespace kemet::scores
