/*
 * Turns the command line of kemet-balance into a BalanceOptions and prints its help from the same
 * table of options. Declare ties each option to a field of the object it is given, so a value that
 * is accepted goes straight into that field. ParseBalanceOptions therefore fills in its defaults
 * before it parses, and BalanceUsage declares the table on a throwaway object just to get the
 * text. The callbacks that check a value return an empty string when they took it, or else the
 * complaint.
 */
#include "balance/BalanceOptions.h"

#include <cmath>

#include "app/AppServices.h"
#include "app/HeadlessDriver.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Time.h"

namespace kemet::balance {

namespace {

// Both bounds are allowed values. `out` is written only on success, so a refused value leaves the
// default in place.
bool WholeNumber(const std::string& text, int32_t low, int32_t high, int32_t& out) {
    int32_t v = 0;
    if (!engine::ReadWholeNumber(text, v) || v < low || v > high) return false;
    out = v;
    return true;
}

bool Number(const std::string& text, double low, double high, double& out) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // stod stops at the first character it can't use: "30x" gives 30 with `used` 2 of 3, and
        // is refused here. The finite test is needed for "nan", which is neither below `low` nor
        // above `high` and would pass the range test.
        if (used != text.size() || !std::isfinite(v) || v < low || v > high) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The frame lengths the driver's "advance" accepts.
constexpr double kShortestFrame = HeadlessDriver::kMinDeltaTime;
// The help of --dt and its complaint spell both limits out as text, so they have to change
// together with these.
constexpr double kLongestFrame = engine::Time::kMaxDeltaTime;

constexpr const char* kSynopsis =
    "usage: kemet-balance [--seeds N] [--region R] [--max-years Y] [--dt S] [--weeks W]\n"
    "                     [--no-quests] [--out FILE | --no-write] [--content DIR] [--trace]\n";
constexpr std::size_t kColumn = 18;

// The bot's options, in the order the help lists them.
void Declare(engine::CommandLine& line, BalanceOptions& o) {
    // The callbacks hold `o` by reference, so it must outlive every use of `line`.
    line.Value("--seeds", "N", "seeds 1..N of every region (5)", [&o](const std::string& v) -> std::string {
        return WholeNumber(v, 1, 1000, o.seeds) ? "" : "needs a whole number from 1 to 1000";
    });
    line.Value("--region", "R", "only campaign region R, 0 Saqqara .. 8 Alexandria",
               [&o](const std::string& v) -> std::string {
                   int32_t region = 0;
                   // Read into a local first, because an unset region means all of them while 0 is
                   // a real region.
                   if (!WholeNumber(v, 0, 8, region)) return "needs a region from 0 to 8";
                   o.region = region;
                   return {};
               });
    line.Value("--max-years", "Y", "game years before a run is given up (30)",
               [&o](const std::string& v) -> std::string {
                   return Number(v, 0.1, 1000, o.maxYears) ? "" : "needs a number from 0.1 to 1000";
               });
    line.Value("--dt", "S", "frame length, 0.0001 to 1/3 s (1/60)",
               [&o](const std::string& v) -> std::string {
                   return Number(v, kShortestFrame, kLongestFrame, o.dt)
                              ? ""
                              : "needs seconds from 0.0001 to 1/3 (0.3333)";
               });
    line.Value("--weeks", "W", "challenge weeks played when content/streaming has week files (3)",
               [&o](const std::string& v) -> std::string {
                   return WholeNumber(v, 0, 54, o.weeks) ? "" : "needs a whole number from 0 to 54";
               });
    line.Flag(
        "--no-quests", [&o] { o.quests = false; },
        "no games played for the quests of the pools in their first regions");
    line.Value("--out", "FILE", "where the report goes (docs/balance.md of the source tree)",
               [&o](const std::string& v) -> std::string {
                   // An empty path is how --no-write is stored, so it can't double as a file name.
                   if (v.empty()) return "needs a file name";
                   o.out = v;
                   return {};
               });
    line.Flag(
        "--no-write", [&o] { o.out.clear(); }, "print the table only");
    line.Text("--content", "DIR", o.content, "another content folder");
    line.Flag("--trace", o.trace, "every move and a line a game year on stderr");
    line.Flag("--help,-h", o.help, "this text");
}

}  // namespace

std::string BalanceUsage() {
    engine::CommandLine line(kSynopsis, kColumn);
    BalanceOptions unused;
    Declare(line, unused);
    return line.Help();
}

BalanceParse ParseBalanceOptions(const std::vector<std::string>& args, const std::string& program) {
    BalanceParse r;
    BalanceOptions& o = r.options;
    // Set before Parse, which would otherwise have its --out or --no-write overwritten.
    o.out = DefaultContentDir().parent_path() / "docs" / "balance.md";
    o.command = program;
    for (const std::string& a : args)
        o.command += " " + a;
    engine::CommandLine line(kSynopsis, kColumn);
    Declare(line, o);
    r.error = line.Parse(args);
    return r;
}

}  // namespace kemet::balance
