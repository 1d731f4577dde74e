/*
 * Writes, reads and edits the text queue of results awaiting upload. Single items pass through
 * FormatResultItem and ParseResultItem; the queue functions split the text with QueueItems and
 * rebuild it with QueueAppend, without checking what an item contains. Each edit returns a new
 * string and leaves storing it to the caller.
 */
#include "model/ResultQueue.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kemet {

namespace {

// Refusing empty text makes "_12", "3_" and "3_12." invalid items. Signs, "inf" and "nan", which
// from_chars would accept for a float, fail here too.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string DecimalText(float value) {
    if (!std::isfinite(value)) return "0";
    // to_chars never looks at the locale; "fixed" rules out the exponent the shortest form may pick.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";  // cannot happen: a float has at most 39 integer digits
    return std::string(buffer, result.ptr);
}

std::string FormatResultItem(int32_t leaderboardID, float seconds) {
    return std::to_string(leaderboardID) + "_" + DecimalText(seconds);
}

std::optional<ResultItem> ParseResultItem(std::string_view item) {
    const size_t split = item.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    const std::string_view id = item.substr(0, split);
    const std::string_view seconds = item.substr(split + 1);
    // The number is parsed only to prove that the id fits an int32; the result keeps the id's own
    // text, leading zeros included.
    int32_t idValue = 0;
    if (!AllDigits(id) || std::from_chars(id.data(), id.data() + id.size(), idValue).ec != std::errc())
        return std::nullopt;
    const size_t point = seconds.find('.');
    const std::string_view whole = seconds.substr(0, point);
    // Without a point the fraction counts as "0", so "123" passes. In "1.2.3" the fraction is
    // "2.3", which fails the digit test.
    const std::string_view fraction = point == std::string_view::npos ? "0" : seconds.substr(point + 1);
    if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
    ResultItem parsed{std::string(id), 0};
    const auto read = std::from_chars(seconds.data(), seconds.data() + seconds.size(), parsed.seconds,
                                      std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != seconds.data() + seconds.size() ||
        !std::isfinite(parsed.seconds))
        return std::nullopt;
    return parsed;
}

std::vector<std::string> QueueItems(std::string_view queue) {
    std::vector<std::string> items;
    size_t start = 0;
    // ";3_10;;4_5" yields "3_10" and "4_5". The last piece ends at the queue's size, so start
    // moves one past it and the loop stops.
    while (start <= queue.size()) {
        size_t end = queue.find(';', start);
        if (end == std::string_view::npos) end = queue.size();
        if (end > start) items.emplace_back(queue.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The separator goes in front even of the first item: an empty queue plus "3_10" gives ";3_10". An
// item must not contain ";" itself, or it would read back as two.
std::string QueueAppend(std::string_view queue, std::string_view item) {
    std::string out(queue);
    out += ';';
    out += item;
    return out;
}

std::string QueueRemove(std::string_view queue, std::string_view item) {
    std::string out;
    bool removed = false;
    for (const std::string& piece : QueueItems(queue)) {
        if (!removed && piece == item) {
            removed = true;
            continue;
        }
        out = QueueAppend(out, piece);
    }
    return removed ? out : std::string(queue);
}

std::string QueueKeepNewest(std::string_view queue, size_t max, std::vector<std::string>* dropped) {
    const std::vector<std::string> items = QueueItems(queue);
    if (items.size() <= max) return std::string(queue);
    // The size test above keeps this unsigned subtraction from wrapping. With 52 items and a limit
    // of 50, cut is 2, so items 0 and 1 are dropped.
    const size_t cut = items.size() - max;
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i < cut) {
            // Items are added to whatever the caller's list already holds; a null list discards
            // them.
            if (dropped) dropped->push_back(items[i]);
        } else {
            out = QueueAppend(out, items[i]);
        }
    }
    return out;
}

}  // namespace kemet
