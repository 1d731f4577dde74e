#pragma once
// The built game run as its own process through the shell, for tests of how it starts and stops.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kemet::fixtures {

struct GameOutcome {
    int exitCode = -1;
    std::string err;  // everything it wrote to stderr
};

// Runs `command` (built by the test from fixed arguments and its own temporary paths) with no input
// and its output thrown away, its stderr kept in `errFile`.
inline GameOutcome RunGame(const std::string& command, const std::filesystem::path& errFile) {
    const std::string line = command + " < /dev/null > /dev/null 2> '" + errFile.string() + "'";
    GameOutcome r;
    const int status = std::system(line.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

}  // namespace kemet::fixtures
