#include "HeldConnections.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace kemet::scores::client {

namespace {

using Steady = std::chrono::steady_clock;

constexpr const char* kRequest =
    "GET /kevrit-hs/get_highscore_kevrit.php?campaign=0 HTTP/1.1\r\nHost: held\r\n";

}  // namespace

// A thread opens and watches this many: reopening is a connect and a TLS handshake each, so one
// thread for thousands would lag behind what the server closes.
constexpr int kPerThread = 200;

HeldConnections::HeldConnections(HoldConfig config) : config_(std::move(config)) {
    for (int first = 0; first < config_.count; first += kPerThread)
        threads_.emplace_back([this, first] { run(first, std::min(config_.count, first + kPerThread)); });
}

HeldConnections::~HeldConnections() {
    stopping_ = true;
    for (auto& t : threads_)
        t.join();
}

bool HeldConnections::waitOpen(int n, std::chrono::milliseconds deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, deadline, [&] { return open_.load() >= n; });
}

// Opens one held connection and sends what its kind sends first.
bool HeldConnections::start(HttpClient& c) {
    if (!c.connect()) return false;
    if (config_.mode == HoldConfig::Mode::Slow) return c.send(kRequest);
    if (!c.send(std::string(kRequest) + "\r\n")) return false;
    return c.read().status == 200;
}

void HeldConnections::run(int first, int last) {
    const bool spread = config_.endpoint.host == "127.0.0.1";
    std::vector<HttpClient> held;
    held.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        Endpoint e = config_.endpoint;
        if (spread) e.sourceAddress = loopbackSource(i / std::max(1, config_.perSource), 1);
        held.emplace_back(e);
    }
    std::vector<bool> up(held.size(), false);
    const auto reopen = [&](std::size_t i) {
        held[i].close();
        up[i] = start(held[i]);
        if (!up[i]) ++failed_;
        open_ += up[i] ? 1 : 0;
    };
    for (std::size_t i = 0; i < held.size() && !stopping_; ++i) {
        reopen(i);
        if (i % 64 == 63) changed_.notify_all();
    }
    changed_.notify_all();
    int line = 0;
    auto nextLine = Steady::now() + config_.interval;
    std::vector<pollfd> fds;
    std::vector<std::size_t> which;
    while (!stopping_) {
        fds.clear();
        which.clear();
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (!up[i]) continue;
            fds.push_back({held[i].fd(), POLLIN, 0});
            which.push_back(i);
        }
        ::poll(fds.data(), fds.size(), 50);
        // The server closed these (it sends nothing unasked, TLS session tickets aside): open them again.
        for (std::size_t k = 0; k < fds.size() && !stopping_; ++k) {
            if (fds[k].revents == 0 || !held[which[k]].closedByServer()) continue;
            --open_;
            ++closed_;
            reopen(which[k]);
        }
        for (std::size_t i = 0; i < held.size() && !stopping_; ++i) {
            if (!up[i]) reopen(i);
        }
        changed_.notify_all();
        if (config_.mode == HoldConfig::Mode::Slow && Steady::now() >= nextLine) {
            const std::string header = "X-Slow-" + std::to_string(line++) + ": 1\r\n";
            for (std::size_t i = 0; i < held.size(); ++i) {
                if (up[i] && !held[i].send(header)) {
                    --open_;
                    ++closed_;
                    reopen(i);
                }
            }
            nextLine = Steady::now() + config_.interval;
        }
    }
    open_ -= static_cast<int>(std::count(up.begin(), up.end(), true));
}

}  // namespace kemet::scores::client
