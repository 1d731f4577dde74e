#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's log: one plain line per message on stderr, and the same line kept in memory so tests can
// assert on what the game said. Safe to call from any thread.
//
// Warnings and errors carry a "Warning: " / "Error: " prefix both on stderr and in the buffer; info lines
// are the text exactly. The buffer keeps only the most recent kMaxLines lines, whatever is echoed.
class Log {
  public:
    static constexpr std::size_t kMaxLines = 10000;

    enum class Level { kInfo, kWarning, kError };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    static std::vector<std::string> Lines();
    static void Clear();
    // True when any kept line contains the substring.
    static bool Contains(std::string_view substring);
    // Number of kept lines that contain the substring (a line counts once).
    static std::size_t Count(std::string_view substring);

    // Stderr output on or off; the buffer is always kept. On by default.
    static void SetEcho(bool echo);
    // The least level echoed to stderr. kInfo (everything) by default; the game executable sets
    // kWarning unless it runs with --verbose.
    static void SetEchoLevel(Level level);
    static Level EchoLevel();
    // The echo level lets info lines through (echo on or not): bulky detail, otherwise summarised,
    // may then be logged whole.
    static bool Verbose();
};

}  // namespace engine
