#include "balance/BalanceOptions.h"

#include <charconv>
#include <cmath>

#include "app/AppServices.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Time.h"

namespace kemet::balance {

namespace {

bool WholeNumber(const std::string& text, int32_t low, int32_t high, int32_t& out) {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

bool Number(const std::string& text, double low, double high, double& out) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v) || v < low || v > high) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The frame lengths the driver's "advance" accepts.
constexpr double kShortestFrame = HeadlessDriver::kMinDeltaTime;
constexpr double kLongestFrame = engine::Time::kMaxDeltaTime;

}  // namespace

std::string BalanceUsage() {
    return "usage: kemet-balance [--seeds N] [--region R] [--max-years Y] [--dt S] [--weeks W]\n"
           "                     [--no-quests] [--out FILE | --no-write] [--content DIR] [--trace]\n"
           "  --seeds N       seeds 1..N of every region (5)\n"
           "  --region R      only campaign region R, 0 Saqqara .. 8 Alexandria\n"
           "  --max-years Y   game years before a run is given up (30)\n"
           "  --dt S          frame length, 0.0001 to 1/3 s (1/60)\n"
           "  --weeks W       challenge weeks played when content/streaming has week files (3)\n"
           "  --no-quests     no games played for the quests of the pools in their first regions\n"
           "  --out FILE      where the report goes (docs/balance.md of the source tree)\n"
           "  --no-write      print the table only\n"
           "  --content DIR   another content folder\n"
           "  --trace         every move and a line a game year on stderr\n";
}

BalanceParse ParseBalanceOptions(const std::vector<std::string>& args, const std::string& program) {
    BalanceParse r;
    BalanceOptions& o = r.options;
    o.out = DefaultContentDir().parent_path() / "docs" / "balance.md";
    o.command = program;
    for (const std::string& a : args)
        o.command += " " + a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--no-quests") {
            o.quests = false;
        } else if (a == "--no-write") {
            o.out.clear();
        } else if (a == "--seeds") {
            if (!value(v)) return r;
            if (!WholeNumber(v, 1, 1000, o.seeds))
                r.error = "--seeds needs a whole number from 1 to 1000, got \"" + v + "\"";
        } else if (a == "--region") {
            int32_t region = 0;
            if (!value(v)) return r;
            if (!WholeNumber(v, 0, 8, region))
                r.error = "--region needs a region from 0 to 8, got \"" + v + "\"";
            o.region = region;
        } else if (a == "--max-years") {
            if (!value(v)) return r;
            if (!Number(v, 0.1, 1000, o.maxYears))
                r.error = "--max-years needs a number from 0.1 to 1000, got \"" + v + "\"";
        } else if (a == "--dt") {
            if (!value(v)) return r;
            if (!Number(v, kShortestFrame, kLongestFrame, o.dt))
                r.error = "--dt needs seconds from 0.0001 to 1/3 (0.3333), got \"" + v + "\"";
        } else if (a == "--weeks") {
            if (!value(v)) return r;
            if (!WholeNumber(v, 0, 54, o.weeks))
                r.error = "--weeks needs a whole number from 0 to 54, got \"" + v + "\"";
        } else if (a == "--out") {
            if (!value(v)) return r;
            if (v.empty()) r.error = "--out needs a file name";
            o.out = v;
        } else if (a == "--content") {
            if (!value(v)) return r;
            o.content = v;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
        if (!r.error.empty()) return r;
    }
    return r;
}

}  // namespace kemet::balance
