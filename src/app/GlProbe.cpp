#include "app/GlProbe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/services/Files.h"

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

GlProbe::GlProbe(std::vector<std::string> command)
    : command_(std::move(command)), ownCommand_(!command_.empty()) {
    if (command_.empty()) command_ = {"/proc/self/exe", "--probe-gl"};
}

void GlProbe::RememberIn(engine::IFileSystem* files, std::filesystem::path file) {
    files_ = files;
    file_ = std::move(file);
}

std::string GlProbe::DisplayKey() {
    std::string key;
    char host[256] = {};
#if defined(__linux__)
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
#endif
    key = host;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        key += std::string(" ") + name + "=" + (value ? value : "");
    }
    // One line, one tab between key and answer.
    for (char& c : key)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return key;
}

std::string GlProbe::Remembered(std::string_view text, std::string_view key) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && std::string_view(line).substr(0, tab) == key)
            return line.substr(tab + 1);
    }
    return "";
}

std::string GlProbe::WithRemembered(std::string_view text, std::string_view key, std::string_view renderer) {
    constexpr size_t kMostDisplays = 16;
    std::vector<std::string> kept;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || std::string_view(line).substr(0, tab) == key) continue;
        kept.push_back(line);
    }
    kept.push_back(std::string(key) + "\t" + std::string(renderer));
    if (kept.size() > kMostDisplays) kept.erase(kept.begin(), kept.end() - kMostDisplays);
    std::string out;
    for (const std::string& k : kept)
        out += k + "\n";
    return out;
}

std::string GlProbe::Answer(const std::string& out) {
    // Only a whole line is an answer: a child that failed prints nothing, one that crashed may have
    // printed part of one.
    const size_t end = out.find('\n');
    if (end == std::string::npos) return "";
    std::string line = out.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void GlProbe::Remember(const std::string& renderer) const {
    if (!files_ || renderer.empty()) return;
    const std::string text = files_->ReadText(file_).value_or("");
    if (Remembered(text, DisplayKey()) == renderer) return;
    std::string why;
    if (!files_->WriteAtomic(file_, WithRemembered(text, DisplayKey(), renderer), &why))
        engine::Log::Info("The OpenGL renderer is not remembered: " + why);
}

#if defined(__linux__)

namespace {

// The monotonic clock keeps the deadline steady when the system time is changed.
double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The child's stdout up to its first newline, or until it closes or the time is up. The answer is the
// line: the child may still be unloading its GL driver when it has given it, and nothing waits for that.
// False on a timeout; a deadline already past takes only what has arrived.
bool ReadLine(int fd, double deadline, std::string* out) {
    char buffer[256];
    while (out->find('\n') == std::string::npos) {
        // Past the deadline it still takes what is already there.
        const double left = deadline - Seconds();
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, left > 0 ? static_cast<int>(left * 1000) + 1 : 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        if (out->size() < 4096) out->append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Collects the child if it has ended; true once it is gone.
bool Reaped(int pid) {
    int status = 0;
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        return r != 0;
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
    if (pid_ > 0 || answered_ || (!ownCommand_ && !WorthProbing())) return;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : command_)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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
    if (answered_) return answer_;
    answered_ = true;
    // Remembered for this display: taken at once, and the child's answer, when it comes, only
    // refreshes it for the next start.
    if (files_) {
        answer_ = Remembered(files_->ReadText(file_).value_or(""), DisplayKey());
        fromMemory_ = !answer_.empty();
        if (fromMemory_ || pid_ <= 0) return answer_;
    }
    if (pid_ <= 0) return answer_;
    std::string out;
    const bool complete = ReadLine(fd_, Seconds() + timeoutSeconds, &out);
    close(fd_);
    fd_ = -1;
    if (!complete) {
        kill(pid_, SIGKILL);
        engine::Log::Warning("The OpenGL probe took too long; the window asks for OpenGL");
    }
    // Collected now if it is done, else when this ends: the window does not wait for its exit.
    if (Reaped(pid_)) pid_ = -1;
    if (!complete) return answer_;
    answer_ = Answer(out);
    Remember(answer_);
    return answer_;
}

void GlProbe::Finish(double lateSeconds) {
    if (pid_ <= 0) return;
    if (fd_ >= 0) {
        // An answer given while the game ran after a remembered one: kept for the next start.
        std::string out;
        if (fromMemory_ && ReadLine(fd_, Seconds() + lateSeconds, &out)) Remember(Answer(out));
        close(fd_);
        fd_ = -1;
    }
    if (!Reaped(pid_)) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

GlProbe::~GlProbe() {
    // The folder answers are kept in may be gone by now: nothing is written here.
    files_ = nullptr;
    Finish();
}

#else

void GlProbe::Start() {}

std::string GlProbe::Result(double) {
    if (!answered_ && files_) answer_ = Remembered(files_->ReadText(file_).value_or(""), DisplayKey());
    answered_ = true;
    return answer_;
}

void GlProbe::Finish(double) {}

GlProbe::~GlProbe() = default;

#endif

int PrintGlRenderer() {
    const std::string name = engine::SdlPlatform::GlRendererName();
    if (name.empty()) return 1;
    std::printf("%s\n", name.c_str());
    // Out at once: stdout is a pipe, and the window reads the line while this process unloads its GL.
    std::fflush(stdout);
    return 0;
}

}  // namespace kemet
