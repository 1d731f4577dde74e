#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpClient.h"

namespace kemet::scores::client {

struct HoldConfig {
    Endpoint endpoint;
    int count = 0;
    // Idle: one whole request answered, then nothing, as a game in the menu holds its connections.
    // Slow: a request line, then one header line every `interval`, never finished.
    enum class Mode { Idle, Slow } mode = Mode::Idle;
    std::chrono::milliseconds interval{3000};
    // Connections per loopback source address (when the target is 127.0.0.1), under the server's cap.
    int perSource = 32;
};

// Connections held open against a server, by a thread per 200 of them: each one the server closes
// is opened again at once, so `count` stay open for as long as the object lives.
class HeldConnections {
  public:
    explicit HeldConnections(HoldConfig config);
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    int open() const { return open_.load(); }
    // Connections the server closed (each was opened again).
    std::uint64_t closedByServer() const { return closed_.load(); }
    std::uint64_t failedOpens() const { return failed_.load(); }
    // Waits until at least `n` are open or `deadline` passes; true when they are.
    bool waitOpen(int n, std::chrono::milliseconds deadline);

  private:
    void run(int first, int last);
    bool start(HttpClient& c);

    HoldConfig config_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> open_{0};
    std::atomic<std::uint64_t> closed_{0};
    std::atomic<std::uint64_t> failed_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

}  // namespace kemet::scores::client
