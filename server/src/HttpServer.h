#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Listen.h"
#include "RateLimiter.h"
#include "ScoreService.h"
#include "WebBoard.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace kemet::scores {

struct ServerOptions {
    ListenAddress listen;
    std::string certFile;  // both empty: plain HTTP, loopback only
    std::string keyFile;
    int threads = 0;  // 0: four per core, at least 64 (a keep-alive connection holds one)
    std::size_t maxBody = 4096;
    std::chrono::seconds timeout{5};
    double uploadRate = 1.0;  // uploads per second and client address
    double uploadBurst = 20;
    std::string clientAddressHeader;              // e.g. X-Forwarded-For behind a balancer
    std::function<void(const std::string&)> log;  // one line per request; empty for silence
};

class ServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The HTTP(S) face of the score service: the game's four paths, the web board, the checks
// that belong to the transport (body size, rate, timeouts) and the request log.
class HttpServer {
  public:
    HttpServer(ScoreService& service, ServerOptions options);
    ~HttpServer();

    // Binds the listening socket; returns the port (useful with port 0). Throws ServerError.
    int bind();
    // Serves until stop(); call after bind().
    void run();
    void stop();
    bool running() const;
    bool tls() const { return tls_; }

  private:
    void routeGameClient();
    void routeWebBoard();
    void installHooks();
    std::string clientAddress(const httplib::Request& req) const;

    ScoreService& service_;
    WebBoard web_;
    ServerOptions options_;
    RateLimiter uploads_;
    std::unique_ptr<httplib::Server> http_;
    bool tls_ = false;
};

}  // namespace kemet::scores
