#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kemet {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> now;  // ISO 8601 local date and time
    // Windowed runs for screenshots: draw `frames` frames, write the PNG, quit.
    std::optional<std::string> screenshot;
    int frames = 60;
    std::optional<int> level;               // start this campaign region at once
    int windowWidth = 0, windowHeight = 0;  // 0: fit the desktop
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace kemet
