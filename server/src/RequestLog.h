#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kemet::scores {

// One line per request: UTC time, method, path (never the query, which holds names), status, duration.
std::string requestLogLine(std::chrono::system_clock::time_point when, std::string_view method,
                           std::string_view path, int status, std::chrono::microseconds took);

}  // namespace kemet::scores
