#pragma once
// The command line of kemet-challenge-gen: options, the run, what it prints and its exit code.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kemet::challenge_gen {

struct CommandOptions {
    std::optional<uint64_t> seed;    // none: taken from the clock
    std::filesystem::path out;       // the content folder; the files go to its streaming/
    std::filesystem::path settings;  // generator.json
    bool verbose = false;
    bool help = false;
};

struct ParsedCommand {
    CommandOptions options;
    std::string error;  // empty when the options are good
};

// Defaults: out is the source tree's content/, settings its content/challenge/generator.json.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

inline constexpr int kExitRefused = 1;     // bad settings, a refused week, a failed write
inline constexpr int kExitBadOptions = 2;  // the command line itself

// The whole tool, without argv[0]. The summary (and with --verbose every log line) goes to `out`; a
// failure is one line on `err`.
int RunChallengeGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kemet::challenge_gen
