// kemet-scores-load: a bounded load run against a score server on this machine.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "LoadRun.h"

using namespace kemet::scores;

namespace {

constexpr int kMaxSeconds = 600;

const char* kUsage =
    "usage: kemet-scores-load [--target URL] [--seconds N] [--connections N] [--players N] [--seed N] [--ca "
    "FILE]\n"
    "  --target URL       http(s)://HOST:PORT on a loopback address (default https://127.0.0.1:8443)\n"
    "  --seconds N        how long to run, 1..600 (default 60)\n"
    "  --connections N    parallel keep-alive clients (default 16)\n"
    "Run the server with --upload-rate 0 for this, or the uploads hit its rate limit.\n";

// from_chars stops at the first character it can't use, so the second test wants the whole text
// read: "60s" leaves end on the "s" and fails. Empty text and values too large for the type fail
// through ec.
bool toInt(const std::string& s, auto& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

bool parse(const std::vector<std::string>& args, load::LoadConfig& c, std::string& why) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes a value, so a last word standing alone is refused here before its name
        // is looked at.
        if (i + 1 >= args.size()) return (why = a + " needs a value"), false;
        const std::string& v = args[++i];
        int seconds = 0;
        bool ok = true;
        if (a == "--target") {
            // setTarget answers with the reason or an empty string, so its result goes straight
            // into why and doubles as the success flag.
            why = load::setTarget(v, c);
            if (!why.empty()) return false;
        } else if (a == "--seconds") {
            ok = toInt(v, seconds) && seconds >= 1 && seconds <= kMaxSeconds;
            // Set even when the range test failed; the shared check after the chain then makes
            // parse return false, and main stops without using the config.
            c.duration = std::chrono::seconds(seconds);
        } else if (a == "--connections") {
            ok = toInt(v, c.connections) && c.connections >= 1 && c.connections <= 1024;
        } else if (a == "--players") {
            // Worker::player makes ids as 100000 + n with n below this count, so the limit of
            // 900000 keeps the highest id at 999999, still six digits.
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
    // Help is looked for only in first place; anywhere else parse takes it for an option.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    load::LoadConfig config;
    std::string why;
    if (!parse(args, config, why)) {
        std::cerr << "kemet-scores-load: " << why << "\n" << kUsage;
        // Exit codes: 2 for bad arguments, 1 for a run with at least one error, 0 for a run
        // without.
        return 2;
    }
    const auto r = load::runLoad(config);
    // The division holds because parse accepts no run below one second and the workers keep going
    // until the deadline.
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
    for (std::size_t k = 0; k < load::kKinds; ++k)
        std::printf("  %-19s %8llu requests, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", load::kKindNames[k],
                    static_cast<unsigned long long>(r.kinds[k].requests), r.kinds[k].p50Ms, r.kinds[k].p99Ms,
                    r.kinds[k].maxMs);
    return r.errors == 0 ? 0 : 1;
}
