#pragma once
// The command line of kemet-balance.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kemet::balance {

struct BalanceOptions {
    int32_t seeds = 5;              // seeds 1..N of every region
    std::optional<int32_t> region;  // only this campaign region (and no challenge week)
    double maxYears = 30;           // game years before a run is given up
    double dt = 1.0 / 60.0;         // frame length of the driver's "advance"
    int32_t weeks = 3;              // challenge weeks played when week files are shipped
    bool quests = true;             // each quest of the pools played in its first region
    std::filesystem::path content;  // empty: the shipped content
    std::filesystem::path out;      // the report; empty: not written
    bool trace = false;             // every move on stderr
    bool help = false;
    std::string command;  // as typed, for the report
};

struct BalanceParse {
    BalanceOptions options;
    std::string error;  // empty when the line was understood
};

// args without the program name; `program` is how the report names the command.
BalanceParse ParseBalanceOptions(const std::vector<std::string>& args, const std::string& program);
std::string BalanceUsage();

}  // namespace kemet::balance
