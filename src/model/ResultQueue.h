#pragma once
// The queue of results not yet on the score server, as stored under "resultToSend": items each led by
// ";", an item being the leaderboard id, "_" and the game seconds ("3_123.4"). A result is queued before
// its upload starts and taken out once the server has it, so neither a quit nor a crash in between
// loses it.
//
// Numbers are written with "." and without grouping or exponent whatever the device's language, so a
// queue reads back the same everywhere.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kemet {

struct ResultItem {
    std::string campaign;  // the leaderboard id as it was queued: a region 0..8 or a week id
    float seconds = 0;
};

// The shortest text that reads back as the same float, in plain decimal notation: 123.4 -> "123.4",
// 1e6 -> "1000000". Not finite numbers give "0".
std::string DecimalText(float value);

std::string FormatResultItem(int32_t leaderboardID, float seconds);
// Nothing for an item that is not a leaderboard id of plain digits, "_" and a finite, non-negative
// number of plain decimal digits.
std::optional<ResultItem> ParseResultItem(std::string_view item);

// The items in queued order; empty pieces are skipped.
std::vector<std::string> QueueItems(std::string_view queue);
std::string QueueAppend(std::string_view queue, std::string_view item);
// The queue without the first item equal to `item` (one upload takes out one copy); unchanged when
// there is none.
std::string QueueRemove(std::string_view queue, std::string_view item);

// The most results kept waiting: a server that keeps answering "try again" (or never answers) must not
// grow the stored queue, and the uploads at every level start, without end.
inline constexpr size_t kMaxQueuedResults = 50;
// The queue with only its newest `max` items; the older ones, oldest first, go to *dropped.
std::string QueueKeepNewest(std::string_view queue, size_t max, std::vector<std::string>* dropped);

}  // namespace kemet
