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
    bool verbose = false;  // echo every log line to stderr, not only warnings and errors
    bool probeGl = false;  // print the OpenGL renderer a window here would get, and quit
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> now;  // ISO 8601 local date and time
    // Windowed runs for screenshots: draw `frames` frames, write the PNG, quit.
    std::optional<std::string> screenshot;
    int frames = 60;
    std::optional<int> level;                // start this campaign region instead of the menu
    bool continueGame = false;               // resume the campaign save instead
    bool noStory = false;                    // levels start without their loading screen, story and tutorial
    std::optional<std::string> script;       // driver commands to run in the window, one JSON object a line
    int windowWidth = 0, windowHeight = 0;   // 0: fit the desktop
    std::optional<std::string> scoreServer;  // base URL, kept as the stored "scoreServer"; "" = offline
    // Kept as the stored "scoreServer" only when none is stored yet (a page served by the score server
    // names its own origin): a server the player chose still wins.
    std::optional<std::string> defaultScoreServer;
    std::optional<std::string> scoreServerCa;  // PEM certificates to trust instead of the system's
    // The week files fetched from "<URL>/<week>.json" instead of read from the content folder, as a
    // phone build whose streaming assets are packed into the app does (the web build).
    std::optional<std::string> streamingUrl;
    // The local advert network's forced path: "fail" (loading fails), "skip" (every advert is closed
    // early), "complete" (every advert plays to its end); without it the network's rates decide.
    std::optional<std::string> ads;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success: the refusal, naming the option and the value
};

// `args` without the program's name. The help comes from the same table (engine/core/CommandLine).
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace kemet
