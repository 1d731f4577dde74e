#pragma once

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "AddressSlots.h"
#include "Router.h"

namespace kemet::scores {

// The limits every connection keeps.
struct ConnectionLimits {
    std::size_t maxBody = 4096;
    std::size_t maxHeaderBytes = 8192;  // request line and header lines together
    std::size_t maxHeaders = 100;
    std::chrono::milliseconds requestTimeout{5000};  // TLS handshake, or a request from its first byte
    std::chrono::milliseconds idleTimeout{5000};     // a keep-alive connection between requests
    std::size_t maxQueued = 1024;                    // requests waiting for a worker before 503
};

// What a connection needs to do to stop.
class Connection {
  public:
    virtual ~Connection() = default;
    // Closes the connection unless a request is being answered, which then closes once sent.
    virtual void stopSoon() = 0;
};

// What the connections of one server share: the routes, the workers that call them, the limits,
// the log, and the register of open connections.
struct ConnectionHub {
    ConnectionHub(boost::asio::io_context& io, Router& router, int workers, ConnectionLimits limits,
                  int perAddress, std::function<void(const std::string&)> log);

    boost::asio::io_context& io;
    Router& router;
    boost::asio::thread_pool workers;
    ConnectionLimits limits;
    AddressSlots slots;
    std::function<void(const std::string&)> log;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> queued{0};

    std::uint64_t enter(std::weak_ptr<Connection> connection);
    void leave(std::uint64_t id);
    std::size_t open() const;
    // Asks every open connection to stop; calls `onEmpty` once none is left (now or later).
    void stopAll(std::function<void()> onEmpty);
    // Drops what stopAll() was to call, before the server it would stop goes away.
    void forgetStop();

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::weak_ptr<Connection>> open_;
    std::uint64_t next_ = 0;
    std::function<void()> onEmpty_;
};

}  // namespace kemet::scores
