#include "LoadOptions.h"

#include <functional>

#include "CommandLine.h"

namespace kemet::scores::load {

namespace {

constexpr int kMaxSeconds = 600;

constexpr const char* kSynopsis =
    "usage: kemet-scores-load [--target URL] [--seconds N] [--connections N] [--players N] [--seed N] [--ca "
    "FILE]\n"
    "                         [--idle N] [--slow N] [--slow-interval MS]\n";
constexpr std::size_t kColumn = 21;

// A whole number from `low` to `high`, handed to `keep`.
CommandLine::Take wholeNumber(int low, int high, std::function<void(int)> keep) {
    return [low, high, keep = std::move(keep)](const std::string& v) -> std::string {
        int n = 0;
        if (!readNumber(v, n) || n < low || n > high)
            return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        keep(n);
        return {};
    };
}

// The tool's options, in the order the help lists them.
void declare(CommandLine& line, LoadConfig& c, bool& help) {
    line.value("--target", "URL",
               "http(s)://HOST:PORT on a loopback address (default https://127.0.0.1:8443)",
               [&c](const std::string& v) { return setTarget(v, c); });
    line.value("--seconds", "N", "how long to run, 1..600 (default 60)",
               wholeNumber(1, kMaxSeconds, [&c](int n) { c.duration = std::chrono::seconds(n); }));
    line.value("--connections", "N", "parallel keep-alive clients that are measured, 1..4096 (default 16)",
               wholeNumber(1, 4096, [&c](int n) { c.connections = n; }));
    line.value("--players", "N", "distinct players (default 2000)",
               wholeNumber(1, 900000, [&c](int n) { c.players = n; }));
    line.value("--seed", "N", "seed of the clients' random draws (default 1)",
               [&c](const std::string& v) -> std::string {
                   return readNumber(v, c.seed) ? "" : "needs a whole number from 0 to 4294967295";
               });
    line.value("--ca", "FILE", "verify the server with these PEM certificates (default: no verification)",
               [&c](const std::string& v) {
                   c.caFile = v;
                   return std::string();
               });
    line.value("--idle", "N", "also hold N idle keep-alive connections open, 0..20000 (default 0)",
               wholeNumber(0, 20000, [&c](int n) { c.idle = n; }));
    line.value("--slow", "N", "also hold N slow clients sending one header line every interval (default 0)",
               wholeNumber(0, 20000, [&c](int n) { c.slow = n; }));
    line.value("--slow-interval", "MS", "their pace (default 3000)",
               wholeNumber(10, 60000, [&c](int n) { c.slowInterval = std::chrono::milliseconds(n); }));
    line.flag("--help,-h", help, "this text");
    line.footer("Run the server with --upload-rate 0 for this, or the uploads hit its rate limit.\n");
}

}  // namespace

Checked<LoadOptions> parseLoadOptions(const std::vector<std::string>& args) {
    LoadOptions o;
    CommandLine line(kSynopsis, kColumn);
    declare(line, o.config, o.help);
    if (const std::string error = line.parse(args); !error.empty())
        return Checked<LoadOptions>::refused(error);
    return Checked<LoadOptions>::ok(std::move(o));
}

std::string loadUsage() {
    CommandLine line(kSynopsis, kColumn);
    LoadOptions unused;
    declare(line, unused.config, unused.help);
    return line.help();
}

}  // namespace kemet::scores::load
