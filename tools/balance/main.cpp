// kemet-balance: plays every region through the headless driver and writes the table
// (docs/balance.md). The work is in the kemet_balance library; this reads the line and writes files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "balance/BalanceOptions.h"
#include "balance/BalanceReport.h"
#include "balance/BalanceRun.h"
#include "balance/RuleBook.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace kemet::balance;

int main(int argc, char** argv) {
    const BalanceParse parsed = ParseBalanceOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                    ShownPath(fs::absolute(argv[0])));
    if (!parsed.error.empty()) {
        std::fputs(engine::CommandLine::RefusalLine("kemet-balance", parsed.error).c_str(), stderr);
        return 2;
    }
    const BalanceOptions& o = parsed.options;
    if (o.help) {
        std::fputs(BalanceUsage().c_str(), stdout);
        return 0;
    }
    // The game's own log stays in memory: the bot reads it through the driver.
    engine::Log::SetEcho(false);
    std::string error;
    const std::optional<RuleBook> rules =
        RuleBook::Load(o.content.empty() ? kemet::DefaultContentDir() : o.content, &error);
    if (!rules) {
        std::fprintf(stderr, "kemet-balance: %s\n", error.c_str());
        return 1;
    }
    const BalanceRun run = RunBalance(*rules, o, o.trace ? &std::cerr : nullptr);
    const std::string report = FormatReport(run, o);
    std::fputs(report.c_str(), stdout);
    if (!o.out.empty()) {
        std::error_code ec;
        if (o.out.has_parent_path()) fs::create_directories(o.out.parent_path(), ec);
        std::ofstream file(o.out);
        file << report;
        if (!file.flush()) {
            std::fprintf(stderr, "kemet-balance: cannot write %s\n", o.out.string().c_str());
            return 1;
        }
    }
    return 0;
}
