#include "LoadRun.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Clock.h"
#include "HeldConnections.h"
#include "HttpClient.h"
#include "Listen.h"
#include "WeekId.h"

namespace kemet::scores::load {

namespace {

using Clock = std::chrono::steady_clock;

// Each latency is stored twice, in micros and under its kind, so that the totals and the split can
// be sorted apart.
struct WorkerStats {
    std::vector<std::uint32_t> micros;
    std::array<std::vector<std::uint32_t>, kKinds> byKind;
    std::map<int, std::uint64_t> errors;  // by status, -1 for a failed transfer
};

constexpr int kPerSource = 32;

client::Endpoint endpointOf(const LoadConfig& c) {
    client::Endpoint e;
    e.scheme = c.scheme;
    e.host = c.host;
    e.port = c.port;
    e.caFile = c.caFile;
    return e;
}

// One simulated client: what the game's menu and its uploads would ask, drawn at random.
class Worker {
  public:
    Worker(const LoadConfig& c, std::uint32_t seed, int week, int index)
        : config_(c), rng_(seed), week_(week) {
        endpoint_ = endpointOf(c);
        if (c.host == "127.0.0.1") endpoint_.sourceAddress = client::loopbackSource(index / kPerSource, 2);
    }

    WorkerStats run(Clock::time_point until) {
        client::HttpClient client(endpoint_);
        WorkerStats stats;
        stats.micros.reserve(1 << 16);
        while (Clock::now() < until) {
            const auto start = Clock::now();
            const int status = once(client);
            const auto us = static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
            stats.micros.push_back(us);
            stats.byKind[static_cast<std::size_t>(kind_)].push_back(us);
            if (status != 200) ++stats.errors[status];
        }
        return stats;
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // One draw in ten asks for the challenge week, the others for a campaign from 0 to 8.
    int board() { return pick(0, 9) == 9 ? week_ : pick(0, 8); }

    // Name and id come from the same n, so a player drawn again keeps its id: n = 5 gives
    // "player5" and 100005.
    std::string player(int& id) {
        const int n = pick(0, config_.players - 1);
        id = 100000 + n;
        return "player" + std::to_string(n);
    }

    // Roughly what menu starts and won levels ask for: mostly boards, then positions and uploads.
    int once(client::HttpClient& client) {
        const int roll = pick(0, 99);
        const auto status = [](const client::Response& res) { return res.status; };
        kind_ = 0;
        if (roll < 55)
            return status(
                client.get("/kevrit-hs/get_highscore_kevrit.php?campaign=" + std::to_string(board())));
        int id = 0;
        const std::string name = player(id);
        const std::string who = "player='" + name + "'&id=" + std::to_string(id);
        kind_ = 1;
        if (roll < 70) return status(client.get("/kevrit-hs/get_player_position_kevrit.php?" + who));
        kind_ = 2;
        if (roll < 85)
            return status(client.get("/kevrit-hs/get_player_position_campaign_kevrit.php?" + who +
                                     "&campaign=" + std::to_string(week_)));
        kind_ = 3;
        const std::string body = "playerName=" + name + "&score=" + std::to_string(pick(300, 90000)) +
                                 "&campaign=" + std::to_string(board()) + "&playerID=" + std::to_string(id);
        return status(
            client.post("/kevrit-hs/send_score_kevrit.php", body, "application/x-www-form-urlencoded"));
    }

    const LoadConfig& config_;
    client::Endpoint endpoint_;
    std::mt19937 rng_;
    int week_;
    int kind_ = 0;  // of the last request, for the split of the figures
};

// Expects ascending input. With 10 samples and q = 0.50 it takes index 5, the sixth smallest; the
// min keeps the index inside the list when q reaches 1.
double percentileMs(const std::vector<std::uint32_t>& sorted, double q) {
    if (sorted.empty()) return 0;
    const auto at =
        std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())));
    return sorted[at] / 1000.0;
}

}  // namespace

std::string setTarget(const std::string& url, LoadConfig& c) {
    const auto sep = url.find("://");
    const std::string scheme = sep == std::string::npos ? "" : url.substr(0, sep);
    if (scheme != "http" && scheme != "https") return "needs an http:// or https:// URL";
    std::string rest = url.substr(sep + 3);
    if (const auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
    const auto listen = parseListen(rest);
    if (!listen) return "needs HOST:PORT after the scheme";
    if (!isLoopback(listen->host)) return "refusing a target off this machine: " + listen->host;
    c.scheme = scheme;
    c.host = listen->host;
    c.port = listen->port;
    return {};
}

LoadResult runLoad(const LoadConfig& config) {
    const int week = config.weekId != 0 ? config.weekId : weekIdOf(kemet::scores::Clock::system().today());
    // The held connections are all open before the measured clients start.
    std::vector<std::unique_ptr<client::HeldConnections>> held;
    const auto hold = [&](int count, client::HoldConfig::Mode mode) {
        if (count <= 0) return;
        client::HoldConfig h;
        h.endpoint = endpointOf(config);
        h.count = count;
        h.mode = mode;
        h.interval = config.slowInterval;
        h.perSource = kPerSource;
        held.push_back(std::make_unique<client::HeldConnections>(h));
        held.back()->waitOpen(count, std::chrono::seconds(60));
    };
    hold(config.idle, client::HoldConfig::Mode::Idle);
    hold(config.slow, client::HoldConfig::Mode::Slow);
    std::vector<WorkerStats> stats(static_cast<std::size_t>(config.connections));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto until = start + config.duration;
    for (int i = 0; i < config.connections; ++i) {
        threads.emplace_back([&, i] {
            Worker worker(config, config.seed * 7919u + static_cast<std::uint32_t>(i), week, i);
            stats[static_cast<std::size_t>(i)] = worker.run(until);
        });
    }
    for (auto& t : threads)
        t.join();
    LoadResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& h : held) {
        result.heldOpen += h->open();
        result.heldClosed += h->closedByServer();
    }
    std::vector<std::uint32_t> all;
    for (const auto& s : stats) {
        all.insert(all.end(), s.micros.begin(), s.micros.end());
        for (const auto& [status, n] : s.errors) {
            result.errors += n;
            result.errorsByStatus[status] += n;
        }
    }
    std::sort(all.begin(), all.end());
    for (std::size_t k = 0; k < kKinds; ++k) {
        std::vector<std::uint32_t> kind;
        for (const auto& st : stats)
            kind.insert(kind.end(), st.byKind[k].begin(), st.byKind[k].end());
        std::sort(kind.begin(), kind.end());
        result.kinds[k] = {kind.size(), percentileMs(kind, 0.50), percentileMs(kind, 0.99),
                           kind.empty() ? 0 : kind.back() / 1000.0};
    }
    result.requests = all.size();
    result.p50Ms = percentileMs(all, 0.50);
    result.p99Ms = percentileMs(all, 0.99);
    result.maxMs = all.empty() ? 0 : all.back() / 1000.0;
    return result;
}

}  // namespace kemet::scores::load
