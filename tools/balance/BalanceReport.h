#pragma once
// What a balance run found, as markdown: the table per region, notes on the regions that are not
// won or win themselves, what the bot met of refusals, disasters and the buildings list, and the
// run's timing. The same text goes to stdout and to docs/balance.md.
#include <string>
#include <vector>

#include "balance/BalanceOptions.h"
#include "balance/BalanceRun.h"

namespace kemet::balance {

// | region | goal | won | median years | worst years | actions | refusals | disasters | idle |
std::string FormatTable(const BalanceRun& run);
// | quest | pool | first region | aim | done | counter | years |; empty without quest games.
std::string FormatQuests(const BalanceRun& run);
// One line per quest that no winning game of its first region did.
std::vector<std::string> QuestNotes(const BalanceRun& run);
// One line per region that is not always won by the bot, or that wins itself.
std::vector<std::string> RegionNotes(const BalanceRun& run);
// The refusals, disasters, buildings-list places and presses of every played run.
std::vector<std::string> Findings(const BalanceRun& run);
// The whole report: the command, the table, the notes, the findings and the timing.
std::string FormatReport(const BalanceRun& run, const BalanceOptions& options);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

}  // namespace kemet::balance
