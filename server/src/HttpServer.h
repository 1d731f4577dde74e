#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Listen.h"
#include "ScoreService.h"

namespace kemet::scores {

struct ServerOptions {
    ListenAddress listen;
    std::string certFile;  // both empty: plain HTTP, loopback only
    std::string keyFile;
    int threads = 0;    // workers that answer requests (store calls); 0: two per core, at least 16
    int ioThreads = 0;  // threads reading and writing connections; 0: one per core
    std::size_t maxBody = 4096;
    std::size_t maxHeaderBytes = 8192;
    std::size_t maxHeaders = 100;
    std::chrono::milliseconds timeout{5000};      // TLS handshake, or one request from its first byte
    std::chrono::milliseconds idleTimeout{5000};  // a keep-alive connection waiting for its next request
    int maxConnections = 0;                       // 0: what the open-file limit allows
    int connectionsPerAddress = 64;               // 0: no cap (behind a balancer, which is one address)
    double uploadRate = 1.0;                      // uploads per second and client address
    double uploadBurst = 20;
    std::string clientAddressHeader;              // e.g. X-Forwarded-For behind a balancer
    std::string webDir;                           // a built web game to serve at /play/; empty: none
    std::function<void(const std::string&)> log;  // one line per request; empty for silence
};

class ServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The HTTP(S) face of the score service: event-driven, so an open connection costs memory, not a
// thread; every request is read under a deadline and within size limits, then answered by a
// pool of workers, as the routes say.
class HttpServer {
  public:
    HttpServer(ScoreService& service, ServerOptions options);
    ~HttpServer();

    // Binds the listening socket; returns the port (useful with port 0). Throws ServerError.
    int bind();
    // Serves until stop(); call after bind().
    void run();
    // From any thread: stops accepting, closes idle connections, lets requests being answered
    // finish for a moment, then makes run() return.
    void stop();
    bool running() const;
    bool tls() const;
    // How many connections it holds at most, and how many are open now.
    int maxConnections() const;
    std::size_t openConnections() const;
    // Files of the web game served at /play/ (0 without --web).
    std::size_t webFiles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The open-file limit raised to the hard limit; returns the limit now in force.
long raiseOpenFileLimit();

}  // namespace kemet::scores
