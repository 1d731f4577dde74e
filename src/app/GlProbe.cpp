/*
 * Runs this same executable as a child with a probe flag and reads the renderer name it prints
 * through a pipe. Start launches the child and returns at once; Result waits for the output up to
 * a deadline, reaps the child and keeps the answer. The process id and the pipe's read end are
 * held from Start until Result or the destructor releases them. A failed probe leaves the answer
 * empty.
 */
#include "app/GlProbe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"

#if defined(__linux__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;
#endif

namespace kemet {

#if defined(__linux__)

namespace {

// The monotonic clock keeps the deadline steady when the system time is changed.
double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The child's stdout until it closes or the time is up; false on a timeout.
bool ReadAll(int fd, double deadline, std::string* out) {
    char buffer[256];
    while (true) {
        const double left = deadline - Seconds();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // The added millisecond rounds up: with 0.0004 s left the cast gives 0, and poll would
        // return at once instead of waiting.
        const int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        // Output past the cap is still read but dropped, so a talkative child does not block on a
        // full pipe.
        if (out->size() < 4096) out->append(buffer, static_cast<size_t>(n));
    }
}

bool WorthProbing() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)) return false;
    const char* renderer = std::getenv("SDL_RENDER_DRIVER");
    // A variable set to an empty string counts as unset, so the probe still runs.
    return !renderer || !*renderer;
}

}  // namespace

void GlProbe::Start() {
    if (pid_ > 0 || answered_ || !WorthProbing()) return;
    int pipeFds[2];
    // Close-on-exec keeps the original descriptors out of the child; the copy made by dup2 onto
    // stdout loses the flag and survives.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char self[] = "/proc/self/exe";
    char flag[] = "--probe-gl";
    char* argv[] = {self, flag, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or the read end would not see end of file when the child
    // exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        engine::Log::Warning("The OpenGL probe did not start; the window asks for OpenGL");
        return;
    }
    pid_ = child;
    fd_ = pipeFds[0];
}

std::string GlProbe::Result(double timeoutSeconds) {
    if (answered_ || pid_ <= 0) return answer_;
    // Set before the wait, so a timeout or failure is final too and is not retried.
    answered_ = true;
    std::string out;
    const bool complete = ReadAll(fd_, Seconds() + timeoutSeconds, &out);
    close(fd_);
    fd_ = -1;
    if (!complete) {
        // Killed before the waitpid below, which would otherwise block for as long as the child
        // hangs.
        kill(pid_, SIGKILL);
        engine::Log::Warning("The OpenGL probe took too long; the window asks for OpenGL");
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return answer_;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    answer_ = out;
    return answer_;
}

GlProbe::~GlProbe() {
    // Result resets pid_ once it has reaped the child, so only a probe nobody asked about is
    // stopped here.
    if (pid_ <= 0) return;
    close(fd_);
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

#else

void GlProbe::Start() {}

std::string GlProbe::Result(double) {
    return answer_;
}

GlProbe::~GlProbe() = default;

#endif

int PrintGlRenderer() {
    const std::string name = engine::SdlPlatform::GlRendererName();
    // The nonzero code makes Result discard the output and keep its empty answer.
    if (name.empty()) return 1;
    std::printf("%s\n", name.c_str());
    return 0;
}

}  // namespace kemet
