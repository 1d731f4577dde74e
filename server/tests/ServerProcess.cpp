/*
 * Runs a program as a child whose stderr feeds a pipe, learns the port it listens on from what it
 * prints, and later stops it. The constructor forks and then pulls lines through readLine, which
 * keeps unread bytes in pending_ between calls. The methods share pid_, which is positive only
 * while a child is still to be reaped. Whichever of them collects the child with waitpid sets it
 * to -1, so no later signal goes to a process number the system may have reused.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>

namespace kemet::scores::test {

using Steady = std::chrono::steady_clock;

std::string scoresBinary() {
    return KEMET_SCORES_BINARY_PATH;
}

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& ready, std::chrono::milliseconds deadline) {
    int pipeFds[2];
    // O_CLOEXEC closes both pipe ends in the child at exec, while the copy dup2 makes on stderr
    // stays open. The read end then reports end of file when the program exits.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    ::close(pipeFds[1]);
    err_ = pipeFds[0];
    if (pid_ < 0 || ready.empty()) return;
    const auto until = Steady::now() + deadline;
    const std::regex port(std::regex_replace(ready, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          ":([0-9]+)");
    std::string line;
    while (readLine(line, until)) {
        startText_ += line + "\n";
        std::smatch found;
        if (std::regex_search(line, found, port)) {
            port_ = std::stoi(found[1]);
            // The line after it (what it can hold), when it comes promptly.
            if (readLine(line, Steady::now() + std::chrono::milliseconds(500))) startText_ += line + "\n";
            return;
        }
    }
}

ServerProcess::~ServerProcess() {
    // terminate returns a negative value only when its deadline passes, and it leaves pid_ set
    // then, so kill still has a child to end.
    if (pid_ > 0 && terminate(std::chrono::seconds(5)) < 0) kill();
    if (err_ >= 0) ::close(err_);
}

// Looks in pending_ before waiting, so a line already buffered is returned even past the deadline.
// With "a\nb" buffered it returns "a" and keeps "b". A last piece without a newline is never
// returned.
bool ServerProcess::readLine(std::string& line, Steady::time_point until) {
    for (;;) {
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
        if (left <= 0) return false;
        pollfd p{err_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) != 1) return false;
        char buf[4096];
        const long n = ::read(err_, buf, sizeof buf);
        if (n <= 0) return false;
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

bool ServerProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

double ServerProcess::terminate(std::chrono::milliseconds deadline) {
    if (pid_ <= 0) return 0;
    const auto start = Steady::now();
    ::kill(pid_, SIGTERM);
    // Waits for the child's exit with a deadline: a pidfd would be neater, polling waitpid is portable.
    while (Steady::now() - start < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        }
        // Drain stderr meanwhile so a chatty child never blocks on a full pipe.
        pollfd p{err_, POLLIN, 0};
        // The 5 ms poll also paces the loop between waitpid checks. What is read here is thrown
        // away and does not reach pending_.
        if (::poll(&p, 1, 5) == 1) {
            char buf[4096];
            if (::read(err_, buf, sizeof buf) <= 0) {
                // stderr closed: the child is going, wait for it properly.
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
            }
        }
    }
    return -1;
}

}  // namespace kemet::scores::test
