// A stop signal to the headless game saves the level in play as quitting does, and a file size limit
// makes a save fail with an error instead of killing the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The game as a child process talking over two pipes.
struct Child {
    // Above zero only while there is a child to wait for: it stays -1 if the pipes or the fork
    // fail, and Wait() sets it back to -1.
    pid_t pid = -1;
    FILE* in = nullptr;   // our end of its stdin
    FILE* out = nullptr;  // our end of its stdout

    // Each side closes the pipe ends it does not use. If the parent kept its copy of the child's
    // output end, a read in Send() would hang after the child died instead of seeing end of file.
    Child(const fs::path& dataDir, const std::function<void()>& beforeExec) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            // The child's warnings are not the test's output.
            if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 2);
            // Runs after the fork and before the exec, so whatever it changes touches the child
            // alone. Resource limits survive the exec and so reach the game.
            if (beforeExec) beforeExec();
            const std::string dir = dataDir.string();
            ::execl(KEMET_BINARY, KEMET_BINARY, "--headless", "--seed", "5", "--data-dir", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in = ::fdopen(toChild[1], "w");
        out = ::fdopen(fromChild[0], "r");
    }
    // Closing the pipes gives the child end of file on its stdin. WNOHANG keeps a test that
    // stopped early from blocking here; after Wait() the pid is -1 and nothing is left to reap.
    ~Child() {
        if (in) std::fclose(in);
        if (out) std::fclose(out);
        if (pid > 0) ::waitpid(pid, nullptr, WNOHANG);
    }
    // One command line out, one reply line back, flushed at once because the child cannot answer
    // what still sits in our buffer. A closed pipe gives a null Json, and text that does not parse
    // gives a discarded value instead of an exception.
    Json Send(const std::string& line) {
        std::fputs((line + "\n").c_str(), in);
        std::fflush(in);
        char buffer[1 << 16];
        if (!std::fgets(buffer, sizeof buffer, out)) return Json();
        return Json::parse(buffer, nullptr, false);
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A reaped pid may be given to another process, so the destructor must not wait on it
        // again.
        pid = -1;
        return status;
    }
};

struct Folder {
    // The process id and test name keep parallel runs apart. Both signal rounds share this path,
    // so the removal in the destructor is what lets the second start without a save.
    fs::path path =
        fs::temp_directory_path() / ("kemet-stop-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

}  // namespace

TEST(StopSignalTest, TermAndIntSaveTheLevelInPlay) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Folder data;
        Child game(data.path, {});
        ASSERT_GT(game.pid, 0);
        ASSERT_EQ(game.Send(R"({"cmd":"start","level":0})")["ok"], true);
        ASSERT_EQ(game.Send(R"({"cmd":"advance","seconds":5})")["ok"], true);
        // Without this check, a save already made while playing would pass for one made by the
        // signal.
        ASSERT_FALSE(fs::exists(data.path / "campaign_save.json")) << "no year has ended yet";
        ::kill(game.pid, signal);
        // The signal is handled asynchronously; only once the process has ended is it certain
        // whether the file was written.
        const int status = game.Wait();
        EXPECT_TRUE(WIFEXITED(status)) << "the game ends by itself, not by the signal";
        EXPECT_TRUE(fs::exists(data.path / "campaign_save.json"));

        // A second process on the same folder shows that the save can be loaded, not just that a
        // file exists.
        Child again(data.path, {});
        EXPECT_EQ(again.Send(R"({"cmd":"continue"})")["ok"], true);
        EXPECT_EQ(again.Send(R"({"cmd":"state"})")["scene"], "game");
        again.Send(R"({"cmd":"exit"})");
        again.Wait();
    }
}

TEST(StopSignalTest, AFileSizeLimitFailsTheSaveAndTheGameGoesOn) {
    Folder data;
    {
        // The settings database is made before the limit bites.
        Child first(data.path, {});
        first.Send(R"({"cmd":"exit"})");
        first.Wait();
    }
    Child game(data.path, [] {
        const rlimit small{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    ASSERT_EQ(game.Send(R"({"cmd":"start","level":0})")["ok"], true);
    // Past the loading screen and the story, which cover the in-game menu's button.
    game.Send(R"({"cmd":"advance","seconds":1.6})");
    ASSERT_EQ(game.Send(R"({"cmd":"press","button":"SkipDialogue"})")["ok"], true);
    ASSERT_EQ(game.Send(R"({"cmd":"press","button":"OpenMenuPanel"})")["ok"], true);
    const Json quit = game.Send(R"({"cmd":"press","button":"QuitGame"})");
    EXPECT_EQ(quit["ok"], false) << quit.dump();
    const Json state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["ok"], true) << "the process is alive";
    game.Send(R"({"cmd":"exit"})");
    EXPECT_TRUE(WIFEXITED(game.Wait()));
}
