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
// are the text exactly. The buffer keeps only the most recent kMaxLines lines.
class Log {
  public:
    static constexpr std::size_t kMaxLines = 10000;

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
};

}  // namespace engine
