// kemet-scores-load: a bounded load run against a score server on this machine.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "HttpServer.h"
#include "LoadRun.h"

using namespace kemet::scores;

namespace {

constexpr int kMaxSeconds = 600;

const char* kUsage =
    "usage: kemet-scores-load [--target URL] [--seconds N] [--connections N] [--players N] [--seed N] [--ca "
    "FILE]\n"
    "                         [--idle N] [--slow N] [--slow-interval MS]\n"
    "  --target URL       http(s)://HOST:PORT on a loopback address (default https://127.0.0.1:8443)\n"
    "  --seconds N        how long to run, 1..600 (default 60)\n"
    "  --connections N    parallel keep-alive clients that are measured, 1..4096 (default 16)\n"
    "  --players N        distinct players (default 2000)\n"
    "  --idle N           also hold N idle keep-alive connections open, 0..20000 (default 0)\n"
    "  --slow N           also hold N slow clients sending one header line every interval (default 0)\n"
    "  --slow-interval MS their pace (default 3000)\n"
    "Run the server with --upload-rate 0 for this, or the uploads hit its rate limit.\n";

bool toInt(const std::string& s, auto& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

bool parse(const std::vector<std::string>& args, load::LoadConfig& c, std::string& why) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return (why = a + " needs a value"), false;
        const std::string& v = args[++i];
        int seconds = 0;
        bool ok = true;
        if (a == "--target") {
            why = load::setTarget(v, c);
            if (!why.empty()) return false;
        } else if (a == "--seconds") {
            ok = toInt(v, seconds) && seconds >= 1 && seconds <= kMaxSeconds;
            c.duration = std::chrono::seconds(seconds);
        } else if (a == "--connections") {
            ok = toInt(v, c.connections) && c.connections >= 1 && c.connections <= 4096;
        } else if (a == "--idle") {
            ok = toInt(v, c.idle) && c.idle >= 0 && c.idle <= 20000;
        } else if (a == "--slow") {
            ok = toInt(v, c.slow) && c.slow >= 0 && c.slow <= 20000;
        } else if (a == "--slow-interval") {
            int ms = 0;
            ok = toInt(v, ms) && ms >= 10 && ms <= 60000;
            c.slowInterval = std::chrono::milliseconds(ms);
        } else if (a == "--players") {
            ok = toInt(v, c.players) && c.players >= 1 && c.players <= 900000;
        } else if (a == "--seed") {
            ok = toInt(v, c.seed);
        } else if (a == "--ca") {
            c.caFile = v;
        } else {
            return (why = "unknown option " + a), false;
        }
        if (!ok) return (why = "bad value for " + a + ": " + v), false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    load::LoadConfig config;
    std::string why;
    if (!parse(args, config, why)) {
        std::cerr << "kemet-scores-load: " << why << "\n" << kUsage;
        return 2;
    }
    const long files = raiseOpenFileLimit();
    const int needed = config.connections + config.idle + config.slow + 64;
    if (files < needed) {
        std::cerr << "kemet-scores-load: the open-file limit (" << files << ") is below the " << needed
                  << " connections asked for\n";
        return 2;
    }
    const auto r = load::runLoad(config);
    std::printf(
        "requests %llu in %.1f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, errors %llu",
        static_cast<unsigned long long>(r.requests), r.seconds, r.requests / r.seconds, r.p50Ms, r.p99Ms,
        r.maxMs, static_cast<unsigned long long>(r.errors));
    for (const auto& [status, n] : r.errorsByStatus) {
        if (status < 0)
            std::printf(" [%llu failed transfers]", static_cast<unsigned long long>(n));
        else
            std::printf(" [%llu answered %d]", static_cast<unsigned long long>(n), status);
    }
    std::printf("\n");
    if (config.idle + config.slow > 0)
        std::printf("  held open beside: %d of %d (%llu closed by the server and opened again)\n", r.heldOpen,
                    config.idle + config.slow, static_cast<unsigned long long>(r.heldClosed));
    for (std::size_t k = 0; k < load::kKinds; ++k)
        std::printf("  %-19s %8llu requests, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", load::kKindNames[k],
                    static_cast<unsigned long long>(r.kinds[k].requests), r.kinds[k].p50Ms, r.kinds[k].p99Ms,
                    r.kinds[k].maxMs);
    return r.errors == 0 ? 0 : 1;
}
