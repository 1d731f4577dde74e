// kemet-scores-load: a bounded load run against a score server on this machine.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HttpServer.h"
#include "LoadOptions.h"
#include "LoadRun.h"

using namespace kemet::scores;

int main(int argc, char** argv) {
    const auto parsed = load::parseLoadOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << CommandLine::refusalLine("kemet-scores-load", parsed.error);
        return 2;
    }
    if (parsed.value->help) {
        std::cout << load::loadUsage();
        return 0;
    }
    const load::LoadConfig& config = parsed.value->config;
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
