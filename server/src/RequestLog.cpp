/*
 * Formats one request as a single line of text for the log, with fields separated by spaces;
 * writing it out is left to the caller.
 */
#include "RequestLog.h"

#include <cstdio>
#include <ctime>

namespace kemet::scores {

namespace {

// Paths come from outside: keep printable ASCII only and a bounded length, so a line stays one line.
std::string printable(std::string_view text) {
    constexpr std::size_t kMaxPath = 200;
    std::string out;
    for (char c : text.substr(0, kMaxPath)) {
        const auto u = static_cast<unsigned char>(c);
        // A space is replaced too, so it cannot pass for a field separator. Bytes of a multi-byte
        // character each become a question mark.
        out.push_back(u > 0x20 && u < 0x7F ? c : '?');
    }
    if (text.size() > kMaxPath) out += "...";
    return out;
}

}  // namespace

std::string requestLogLine(std::chrono::system_clock::time_point when, std::string_view method,
                           std::string_view path, int status, std::chrono::microseconds took) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // gmtime_r fills a local buffer, so threads can format lines at the same time.
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char ms[32];
    // 1234 microseconds become "1.23ms".
    std::snprintf(ms, sizeof ms, "%.2fms", static_cast<double>(took.count()) / 1000.0);
    return std::string(stamp) + " " + printable(method) + " " + printable(path) + " " +
           std::to_string(status) + " " + ms;
}

}  // namespace kemet::scores
