// The leaderboards end to end, against the real score server on loopback: a won level's row shows on
// the menu's board; with the server stopped a second win waits in the queue; once the server is back,
// the next level start sends it and the board shows it. Skipped when the server is not built.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "InProcessHeadless.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/Settings.h"
#include "model/SettingsKeys.h"

#ifndef KEMET_SCORES_BINARY
#define KEMET_SCORES_BINARY ""
#endif

extern char** environ;

namespace fs = std::filesystem;
using kemet::fixtures::InProcessHeadless;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// kemet-scores on 127.0.0.1 over plain HTTP, its database in `dir`; the first start takes a free port.
class ScoreServer {
  public:
    explicit ScoreServer(fs::path dir) : dir_(std::move(dir)) {}
    ~ScoreServer() { Stop(); }

    // The port it serves on, or 0 when it did not come up within the bound.
    int Start() {
        int out[2];
        if (::pipe(out) != 0) return 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string listen = "127.0.0.1:" + std::to_string(port_);
        const std::string db = "sqlite:" + (dir_ / "scores.db").string();
        const char* argv[] = {KEMET_SCORES_BINARY, "--listen", listen.c_str(), "--db",
                              db.c_str(),          "--quiet",  nullptr};
        const int spawned = posix_spawn(&pid_, KEMET_SCORES_BINARY, &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            pid_ = 0;
            return 0;
        }
        err_ = out[0];
        // "kemet-scores: serving http on 127.0.0.1:PORT" once it listens.
        const std::string line = ReadLine(Clock::now() + std::chrono::seconds(10));
        std::smatch found;
        if (!std::regex_search(line, found, std::regex("serving http on 127\\.0\\.0\\.1:([0-9]+)"))) return 0;
        port_ = std::stoi(found[1]);
        return port_;
    }
    // Killed, as a server that goes away would be (a polite stop waits out the game's idle keep-alive
    // connections); what it answered "ok" to is already in its database.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        ::close(err_);
    }

  private:
    std::string ReadLine(Clock::time_point deadline) {
        std::string line;
        char c = 0;
        while (Clock::now() < deadline) {
            pollfd p{err_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            if (::read(err_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    fs::path dir_;
    pid_t pid_ = 0;
    int err_ = -1;
    int port_ = 0;
};

// The shipped content with Saqqara and Busiris won as soon as their goal is looked at.
fs::path QuickWinContent(const fs::path& dir) {
    fs::copy(fs::path(KEMET_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    for (const char* file : {"0_saqqara.json", "1_busiris.json"}) {
        const fs::path level = dir / "levels" / file;
        std::stringstream text;
        text << std::ifstream(level).rdbuf();
        std::ofstream(level) << std::regex_replace(text.str(), std::regex("\"foodGoal\": *[0-9]+"),
                                                   "\"foodGoal\": 1");
    }
    return dir;
}

class ScoreServerJourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_regular_file(KEMET_SCORES_BINARY)) GTEST_SKIP() << "the score server is not built";
        fs::remove_all(content.path);
        game = std::make_unique<InProcessHeadless>(QuickWinContent(content.path).string());
        curl = dynamic_cast<engine::CurlHttpClient*>(
            static_cast<engine::IHttpClient*>(game->engine->services.http));
        ASSERT_NE(curl, nullptr);
    }

    Json Ok(const std::string& line) {
        Json reply = game->Send(line);
        EXPECT_TRUE(reply["ok"].get<bool>()) << line << " -> " << reply.dump();
        return reply;
    }
    Json Scores() { return Ok(R"({"cmd":"state"})")["scores"]; }
    // Frames (and waits for the sockets between them) until `done` holds or ten seconds pass; the game
    // itself never waits, so the test does it for the network.
    template <class Done>
    bool Pump(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) {
            curl->WaitForActivity(20);
            Ok(R"({"cmd":"advance","seconds":0.05})");
        }
        return done();
    }
    // Region `level` started from the menu and won; returns the won time in seconds.
    double Win(int level) {
        Ok(R"({"cmd":"start","level":)" + std::to_string(level) + "}");
        Ok(R"({"cmd":"advance","seconds":3})");
        const Json state = Ok(R"({"cmd":"state"})");
        EXPECT_TRUE(state["isCompleted"].get<bool>());
        return state["clock"]["seconds"].get<double>();
    }
    void BackToTheMenu() {
        // The win screen's way back pops in last, 2.6 s after the screen.
        Ok(R"({"cmd":"advance","seconds":3})");
        Ok(R"({"cmd":"press","button":"menuButton"})");
        Ok(R"({"cmd":"advance","seconds":0.1})");
    }
    bool OnBoard(const Json& scores, int region) {
        for (const Json& row : scores["lists"]["campaign" + std::to_string(region)])
            if (row[1] == "Hatshepsut") return true;
        return false;
    }

    InProcessHeadless::Folder content, serverData;
    std::unique_ptr<InProcessHeadless> game;
    engine::CurlHttpClient* curl = nullptr;
};

TEST_F(ScoreServerJourneyTest, AWinReachesTheBoardAndAQueuedOneArrivesWhenTheServerIsBack) {
    ScoreServer server(serverData.path);
    const int port = server.Start();
    ASSERT_NE(port, 0) << "kemet-scores did not start";
    kemet::settings::Set(game->services->settings(), kemet::settings::scoreServer,
                         "http://127.0.0.1:" + std::to_string(port) + "/");
    Ok(R"({"cmd":"type","text":"Hatshepsut"})");
    Ok(R"({"cmd":"press","button":"AcceptName"})");

    const double first = Win(0);
    ASSERT_TRUE(Pump([&] { return Scores()["pending"].empty(); })) << Scores().dump();
    BackToTheMenu();
    ASSERT_TRUE(Pump([&] { return OnBoard(Scores(), 0); })) << Scores()["lists"].dump();
    const Json row = Scores()["lists"]["campaign0"][0];
    EXPECT_EQ(row[0], 1);
    EXPECT_NEAR(row[2].get<double>(), first, 0.1) << "tenths of seconds on the wire, whole tenths back";

    server.Stop();
    Win(1);
    ASSERT_TRUE(Pump([&] { return curl->InFlight() == 0; }));
    EXPECT_EQ(Scores()["pending"].size(), 1u) << "kept for the next start";
    BackToTheMenu();

    ASSERT_EQ(server.Start(), port);
    Ok(R"({"cmd":"start","level":2})");  // a game-scene start sends the queue
    ASSERT_TRUE(Pump([&] { return Scores()["pending"].empty(); })) << Scores().dump();
    game->SkipTheStory();
    Ok(R"({"cmd":"press","button":"OpenMenuPanel"})");
    Ok(R"({"cmd":"press","button":"QuitGame"})");
    Ok(R"({"cmd":"advance","seconds":0.1})");
    ASSERT_TRUE(Pump([&] { return OnBoard(Scores(), 1); })) << Scores()["lists"].dump();
    EXPECT_TRUE(Scores()["online"].get<bool>());
}

}  // namespace
