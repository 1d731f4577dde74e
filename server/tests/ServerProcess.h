#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kemet::scores::test {

// A kemet-scores (or other) program run as its own process, its stderr read until it says where
// it listens. Stopped with SIGTERM (then SIGKILL) when the object goes.
class ServerProcess {
  public:
    // Runs `program` with `args`; waits (at most `deadline`) for stderr to name the port in a line
    // containing `ready` followed by ":PORT". port() is 0 when it never did; an empty `ready`
    // does not wait.
    ServerProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& ready = "serving http on 127.0.0.1",
                  std::chrono::milliseconds deadline = std::chrono::seconds(30));
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // What it wrote to stderr up to and including the ready line, and one more line if it came.
    const std::string& startText() const { return startText_; }
    // Kills it at once (SIGKILL), as a crash would.
    void kill();
    // SIGTERM, then waits for it to exit; returns how long that took, or -1 past `deadline`.
    double terminate(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    bool running();

  private:
    bool readLine(std::string& line, std::chrono::steady_clock::time_point until);

    pid_t pid_ = -1;
    int err_ = -1;
    int port_ = 0;
    std::string pending_;
    std::string startText_;
};

// The kemet-scores binary built beside the tests.
std::string scoresBinary();

}  // namespace kemet::scores::test
