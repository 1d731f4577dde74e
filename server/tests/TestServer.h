#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpClient.h"
#include "HttpServer.h"
#include "ScoreService.h"
#include "Store.h"

namespace kemet::scores::test {

// The day the tests live on: Wednesday of ISO week 52, 2026.
inline constexpr std::chrono::year_month_day kToday{std::chrono::year{2026}, std::chrono::December,
                                                    std::chrono::day{23}};
inline constexpr int kThisWeek = 522026;

// A fresh folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A steady clock the test moves by hand.
class ManualClock {
  public:
    Clock clock(std::chrono::year_month_day today = kToday);
    void advance(std::chrono::milliseconds by) { offset_ += by.count(); }

  private:
    std::shared_ptr<std::atomic<long long>> base_ = std::make_shared<std::atomic<long long>>(0);
    std::atomic<long long>& offset_ = *base_;
};

struct TestServerConfig {
    std::unique_ptr<Store> store;  // default: SQLite in a temp folder
    Clock clock = Clock::fixedDay(kToday);
    ServerOptions options;  // listen is forced to 127.0.0.1:0 unless a host is set
};

// The score server running in this process on a free loopback port, silent.
class TestServer {
  public:
    TestServer() : TestServer(TestServerConfig{}) {}
    explicit TestServer(TestServerConfig config);
    ~TestServer();

    client::HttpClient client() const;
    client::Endpoint endpoint() const;
    HttpServer& http() { return *server_; }
    int port() const { return port_; }
    Store& store() { return *store_; }
    const TempDir& dir() const { return dir_; }

    // Percent-encoded form upload as the game sends it; returns the status (-1 on transfer failure).
    int upload(const std::string& name, const std::string& score, const std::string& campaign,
               const std::string& id) const;
    // GET of a path under the server; returns status and body.
    std::pair<int, std::string> get(const std::string& pathAndQuery) const;

  private:
    TempDir dir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<ScoreService> service_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// RFC 3986 style encoding of every byte but unreserved ones, as the game's client does for names.
std::string urlEncode(const std::string& text);

// Collects every line the server logs, from any of its threads. Read it once the server has stopped.
std::shared_ptr<std::vector<std::string>> captureLog(ServerOptions& options);

// A parameterized case's name from its description: letters and digits kept, the rest '_'.
std::string caseName(const std::string& what);

}  // namespace kemet::scores::test
