/*
 * Builds each message once, echoes it to stderr when the echo settings allow, and keeps it in a
 * bounded in-memory queue. The three logging calls all go through Append, and the queries scan or
 * copy that queue. One mutex guards the queue and both echo settings; it is not recursive, so
 * nothing here may call another locking function while holding it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool echo = true;
    Log::Level echoLevel = Log::Level::kInfo;
};

// Built on first use so logging from other static initialisers is safe.
LogState& State() {
    static LogState state;
    return state;
}

void Append(Log::Level level, std::string_view prefix, std::string_view text) {
    std::string line;
    // The spare byte is for the newline the echo adds for a moment, so adding it needs no new
    // allocation.
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text);

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo && level >= state.echoLevel) {
        // One write per line so lines from different threads never interleave.
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
        // The kept line has no newline, so Lines() and Count() see just prefix and text.
        line.pop_back();
    }
    state.lines.push_back(std::move(line));
    while (state.lines.size() > Log::kMaxLines)
        state.lines.pop_front();
}

}  // namespace

void Log::Info(std::string_view text) {
    Append(Level::kInfo, {}, text);
}
void Log::Warning(std::string_view text) {
    Append(Level::kWarning, "Warning: ", text);
}
void Log::Error(std::string_view text) {
    Append(Level::kError, "Error: ", text);
}

std::vector<std::string> Log::Lines() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The copy is made while the lock is held, so the caller can walk it while other threads log.
    return {state.lines.begin(), state.lines.end()};
}

void Log::Clear() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

bool Log::Contains(std::string_view substring) {
    return Count(substring) > 0;
}

std::size_t Log::Count(std::string_view substring) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::size_t count = 0;
    for (const std::string& line : state.lines) {
        // An empty substring is found in any line, so it counts them all.
        if (line.find(substring) != std::string::npos) ++count;
    }
    return count;
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::SetEchoLevel(Level level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echoLevel = level;
}

Log::Level Log::EchoLevel() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.echoLevel;
}

bool Log::Verbose() {
    return EchoLevel() == Level::kInfo;
}

}  // namespace engine
