#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace kemet::scores::load {

struct LoadConfig {
    std::string scheme = "https";
    std::string host = "127.0.0.1";
    int port = 8443;
    std::string caFile;  // verify the server with it; empty: no verification (loopback only anyway)
    std::chrono::milliseconds duration{std::chrono::seconds(60)};
    int connections = 16;
    int weekId = 0;  // the challenge week asked for; 0: this week by the local date
    int players = 2000;
    std::uint32_t seed = 1;
    // Held open beside the measured clients for the whole run (see HeldConnections): idle
    // keep-alive connections, and slow clients trickling one header line every `slowInterval`.
    int idle = 0;
    int slow = 0;
    std::chrono::milliseconds slowInterval{3000};
};

constexpr std::size_t kKinds = 4;
constexpr const char* kKindNames[kKinds] = {"board", "region positions", "challenge position", "upload"};

struct KindFigures {
    std::uint64_t requests = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

struct LoadResult {
    std::uint64_t requests = 0;
    std::uint64_t errors = 0;
    std::map<int, std::uint64_t> errorsByStatus;  // -1: the transfer failed
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    std::array<KindFigures, kKinds> kinds;
    int heldOpen = 0;              // idle and slow connections open when the run ended
    std::uint64_t heldClosed = 0;  // of those, how many the server closed (and were opened again)
};

// "http(s)://HOST:PORT" into the config; refuses any host off this machine. Empty on success, else why.
std::string setTarget(const std::string& url, LoadConfig& config);

// Mixes board reads, position queries and uploads from `connections` keep-alive clients until
// the duration is over. Against 127.0.0.1 the clients come from loopback addresses of their own,
// 32 to an address, so the server's cap per address does not turn them away.
LoadResult runLoad(const LoadConfig& config);

}  // namespace kemet::scores::load
