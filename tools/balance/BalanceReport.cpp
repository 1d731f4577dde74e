/*
 * Turns a finished BalanceRun into markdown, reading the run and changing nothing in it.
 * FormatReport sets the order of the sections: the region table, notes on regions, quests,
 * findings and timing. Rows and notes are built per region or quest, while the findings and the
 * timing add up figures over many games. A region or quest that was skipped keeps its row, with
 * the reason in it, and gets no note. The notes and the quest section vanish when they are empty;
 * the findings and the timing are printed every time.
 */
#include "balance/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace kemet::balance {

namespace {

// Describes how Row fills its cells, so a change to what a column counts has to be made here too.
constexpr const char* kLegend =
    "*won*: seeds the bot won; *median* and *worst years*: game years to the win over the won seeds "
    "(the clock's years, 36 game seconds each); *actions*: taps and presses of a played run (median); "
    "*refusals*: commands the driver or the game refused, over all seeds; *disasters*: events struck "
    "in a played run (median) and the tiles they reached over all seeds; *idle*: the same seeds with "
    "nobody playing.\n";

// Rounds to `digits` places: 57.62 gives "57.6", and "58" with 0 digits. The buffer cuts the text
// after 31 characters.
std::string Fixed(double v, int digits = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Lost runs are left out, since their years lead to no win. Callers also use the size of the
// result as the number of wins.
std::vector<double> WonYears(const std::vector<MatchResult>& runs) {
    std::vector<double> years;
    for (const MatchResult& m : runs)
        if (m.won) years.push_back(m.years);
    return years;
}

// Tells three cases apart: no idle games were played, none of them was won, or some were, as in
// "won 2/5, 14.3 years". The median covers the won ones only.
std::string IdleCell(const RegionRuns& r) {
    const std::vector<double> won = WonYears(r.idle);
    if (r.idle.empty()) return "—";
    if (won.empty()) return "not won";
    return "won " + std::to_string(won.size()) + "/" + std::to_string(r.idle.size()) + ", " +
           Fixed(Median(won)) + " years";
}

// One table row of nine cells. A skipped region puts its reason in the third cell and leaves six
// empty ones after it, so the row still matches the header.
std::string Row(const RegionRuns& r) {
    if (!r.skipped.empty())
        return "| " + r.name + " | " + r.goal + " | skipped: " + r.skipped + " | | | | | | |\n";
    const std::vector<double> won = WonYears(r.played);
    std::vector<double> actions, events;
    int32_t refusals = 0, tiles = 0;
    for (const MatchResult& m : r.played) {
        actions.push_back(m.operations);
        events.push_back(m.disasters.events());
        refusals += m.refusals;
        tiles += m.disasters.tiles;
    }
    // Also true when nothing was played (0 of 0), which is why the worst-years cell asks for a win
    // as well. With 4 of 5 seeds won the median is still shown, but the worst reads "not won": a
    // lost seed has no win year to compare.
    const bool all = won.size() == r.played.size();
    std::string s = "| " + r.name + " | " + r.goal + " | " + std::to_string(won.size()) + "/" +
                    std::to_string(r.played.size()) + " | ";
    s += won.empty() ? "—" : Fixed(Median(won));
    s += " | ";
    s += all && !won.empty() ? Fixed(*std::max_element(won.begin(), won.end())) : "not won";
    // Actions and disasters are medians over won and lost runs alike; refusals and tiles are sums
    // over all seeds.
    s += " | " + Fixed(Median(actions), 0) + " | " + std::to_string(refusals) + " | " +
         Fixed(Median(events), 0) + " (" + std::to_string(tiles) + " tiles) | " + IdleCell(r) + " |\n";
    return s;
}

// Counts the played games of regions and quests; idle games are not looked at.
void RefusalFindings(const BalanceRun& run, std::vector<std::string>& out) {
    int32_t refusals = 0, silent = 0, runs = 0;
    std::set<std::string> examples;
    auto count = [&](const std::string& where, const MatchResult& m) {
        ++runs;
        refusals += m.refusals;
        silent += m.silentRefusals;
        // Keeps at most four different examples. The set drops a repeated text, so it takes up no
        // second place. Regions are counted before quests and fill the places first, but the set
        // prints its entries in alphabetical order.
        for (const std::string& n : m.refusalNotes)
            if (examples.size() < 4) examples.insert(where + ": " + n);
    };
    for (const RegionRuns& r : run.regions)
        for (const MatchResult& m : r.played)
            count(r.name, m);
    for (const QuestRuns& q : run.quests)
        for (const MatchResult& m : q.played)
            count(q.quest.questName + " in " + q.region, m);
    std::string s = "Refusals: " + std::to_string(refusals) + " in " + std::to_string(runs) +
                    " played runs (the quests' games among them)";
    if (refusals > 0)
        s += ", " + std::to_string(silent) +
             " of them with no line on screen changing (the refusal said nothing)";
    // The summary goes in first and its examples follow with a leading "  - ". FormatReport knows
    // them by that prefix and adds no bullet of its own, so they nest below the summary.
    out.push_back(s + ".");
    for (const std::string& e : examples)
        out.push_back("  - " + e);
}

// Adds up the played runs of the regions; idle runs and the quests' games are not in these
// figures.
void DisasterFindings(const BalanceRun& run, std::vector<std::string>& out) {
    DisasterTally total;
    for (const RegionRuns& r : run.regions)
        for (const MatchResult& m : r.played) {
            total.fires += m.disasters.fires;
            total.floods += m.disasters.floods;
            total.plagues += m.disasters.plagues;
            total.tiles += m.disasters.tiles;
            total.burntDown += m.disasters.burntDown;
            total.named += m.disasters.named;
        }
    out.push_back("Disasters: " + std::to_string(total.events()) + " events in the played runs (" +
                  std::to_string(total.fires) + " fire, " + std::to_string(total.floods) + " flood, " +
                  std::to_string(total.plagues) + " plague), reaching " + std::to_string(total.tiles) +
                  " tiles; " + std::to_string(total.burntDown) +
                  " fires burnt their tile down before they were put out; the disaster banner named " +
                  std::to_string(total.named) + " outbreaks (a spread is no outbreak of its own).");
}

// Pools the list places and the presses by name over the played runs of all regions, so a region
// with more picks weighs more in the median.
void ListFindings(const BalanceRun& run, std::vector<std::string>& out) {
    std::vector<double> places;
    std::map<std::string, int32_t> presses;
    int32_t total = 0;
    for (const RegionRuns& r : run.regions)
        for (const MatchResult& m : r.played) {
            for (int32_t p : m.entryPositions)
                places.push_back(p);
            for (const auto& [name, n] : m.presses) {
                presses[name] += n;
                total += n;
            }
        }
    // Without a single pick there is no furthest place to read, as max_element would return the
    // end, so the whole line is left out.
    if (!places.empty()) {
        // The limit itself is not beyond: of the places 2, 4 and 9, two are past the 3rd and one
        // past the 6th. A place past the 6th is counted in both figures.
        const auto beyond = [&](double limit) {
            return std::count_if(places.begin(), places.end(), [limit](double p) { return p > limit; });
        };
        out.push_back("Buildings list: " + std::to_string(places.size()) + " entries picked, median place " +
                      Fixed(Median(places), 0) + ", furthest " +
                      Fixed(*std::max_element(places.begin(), places.end()), 0) + "; " +
                      std::to_string(beyond(3)) + " sat past the 3rd place and " + std::to_string(beyond(6)) +
                      " past the 6th.");
    }
    // The count comes first in the pair so that the sort goes by it. Sorting through reverse
    // iterators puts the largest first; equal counts are ordered by name from the end of the
    // alphabet.
    std::vector<std::pair<int32_t, std::string>> ranked;
    for (const auto& [name, n] : presses)
        ranked.push_back({n, name});
    std::sort(ranked.rbegin(), ranked.rend());
    std::string s = "Presses: " + std::to_string(total);
    // Shows the six most frequent names. Each share is of all presses, 30 of 120 giving "25 %", so
    // the six need not add up to 100. The max keeps the division defined when the total is 0.
    for (size_t i = 0; i < ranked.size() && i < 6; ++i)
        s += (i ? ", " : " — ") + ranked[i].second + " " +
             Fixed(100.0 * ranked[i].first / std::max(total, 1), 0) + " %";
    out.push_back(s + ".");
}

std::string Timing(const BalanceRun& run) {
    // Index 0 holds the played games, those for quests included, and index 1 the idle ones.
    double years[2] = {}, wall[2] = {};
    for (const RegionRuns& r : run.regions)
        for (int idle = 0; idle < 2; ++idle)
            for (const MatchResult& m : idle ? r.idle : r.played) {
                years[idle] += m.years;
                wall[idle] += m.wallSeconds;
            }
    for (const QuestRuns& q : run.quests)
        for (const MatchResult& m : q.played) {
            years[0] += m.years;
            wall[0] += m.wallSeconds;
        }
    // The lower bound on the time avoids a division by zero: with no idle games, 0 years over 1e-9
    // s prints as 0.
    auto rate = [](double y, double w) { return Fixed(y / std::max(w, 1e-9), 0); };
    // The first figures are the run's own totals, whose wall time spans all of RunBalance; those
    // in brackets are summed game by game.
    return std::to_string(run.runs) + " runs, " + Fixed(run.gameYears, 0) + " game years in " +
           Fixed(run.wallSeconds) + " s of wall time, " + rate(run.gameYears, run.wallSeconds) +
           " game years per second (played: " + Fixed(years[0], 0) + " years in " + Fixed(wall[0]) + " s, " +
           rate(years[0], wall[0]) + " a second; idle: " + Fixed(years[1], 0) + " years in " +
           Fixed(wall[1]) + " s, " + rate(years[1], wall[1]) + " a second).\n";
}

constexpr const char* kQuestLegend =
    "Each quest of the pools played for in its first region, one game a seed: the bot goes for the "
    "quest first and for the level's goal once the quest's stored counter has reached the *aim* of a "
    "game (all of a daily quest; a day's share, a seventh, of a weekly one). *done*: seeds whose game "
    "was won with the aim reached; *counter*: the quest's counter at the end of a game, median and "
    "best; *years*: game years to the aim in the games that did it (median), and to the win.\n";

// One table row of seven cells. A weekly quest shows its aim for one game and the full count
// behind it, as in "4 (28 a week)". A skipped quest puts the reason in the fifth cell and leaves
// two empty.
std::string QuestRow(const QuestRuns& q) {
    const std::string pool = q.quest.weekly ? "weekly" : "daily";
    const std::string aim =
        q.quest.weekly ? std::to_string(q.aim) + " (" + std::to_string(q.quest.goalCount) + " a week)"
                       : std::to_string(q.aim);
    std::string s = "| " + q.quest.questName + " | " + pool + " | " + q.region + " | " + aim + " | ";
    if (!q.skipped.empty()) return s + "skipped: " + q.skipped + " | | |\n";
    std::vector<double> counts, toAim, toWin;
    for (const MatchResult& m : q.played) {
        // The counter is taken from every game, lost ones too, whereas the years come only from
        // games that did the quest.
        counts.push_back(m.questCount);
        // The same test as in QuestRuns::Done, so the years describe the very games the done cell
        // counts. The two must change together.
        if (m.won && m.questCount >= q.aim) {
            toAim.push_back(m.questYears);
            toWin.push_back(m.years);
        }
    }
    s += std::to_string(q.Done()) + "/" + std::to_string(q.played.size()) + " | ";
    s += counts.empty() ? "—"
                        : Fixed(Median(counts), 0) + ", best " +
                              Fixed(*std::max_element(counts.begin(), counts.end()), 0);
    s += " | ";
    s += toAim.empty() ? "—" : Fixed(Median(toAim)) + " to the aim, " + Fixed(Median(toWin)) + " to the win";
    return s + " |\n";
}

}  // namespace

std::string FormatQuests(const BalanceRun& run) {
    if (run.quests.empty()) return "";
    std::string s =
        "| quest | pool | first region | aim | done | counter | years |\n|---|---|---|---|---|---|---|\n";
    for (const QuestRuns& q : run.quests)
        s += QuestRow(q);
    return s;
}

// A quest is noted when it was played and Done() is 0. That includes a quest whose counter reached
// the aim in games that were then lost.
std::vector<std::string> QuestNotes(const BalanceRun& run) {
    std::vector<std::string> notes;
    for (const QuestRuns& q : run.quests) {
        if (!q.skipped.empty() || q.Done() > 0) continue;
        std::string why;
        // The first two seeds serve as the explanation. seeds[i] belongs to played[i], because
        // PlayQuest appends to both for each game. A won game is listed with its years, as its
        // counter fell short; a lost one with why it stopped.
        for (size_t i = 0; i < q.played.size() && i < 2; ++i) {
            const MatchResult& m = q.played[i];
            why += "; seed " + std::to_string(q.seeds[i]) + ": counter " + std::to_string(m.questCount) +
                   ", " + (m.won ? "won in " + Fixed(m.years) + " years" : m.stopped);
        }
        notes.push_back(q.quest.questName + " in " + q.region + ": no winning game reached " +
                        std::to_string(q.aim) + why + ".");
    }
    return notes;
}

// Takes a copy because it sorts: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives 2.5. The 0 for an empty
// list looks like a real value, so callers that want a dash or other words test for empty first.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string FormatTable(const BalanceRun& run) {
    std::string s =
        "| region | goal | won | median years | worst years | actions | refusals | disasters | idle |\n"
        "|---|---|---|---|---|---|---|---|---|\n";
    for (const RegionRuns& r : run.regions)
        s += Row(r);
    return s;
}

// A region can yield several notes: one for each seed the bot lost, then one if it was won with
// nobody playing. Skipped regions are passed over, as their row already has the reason.
std::vector<std::string> RegionNotes(const BalanceRun& run) {
    std::vector<std::string> notes;
    for (const RegionRuns& r : run.regions) {
        if (!r.skipped.empty()) continue;
        for (size_t i = 0; i < r.played.size(); ++i)
            if (!r.played[i].won)
                notes.push_back(r.name + ", seed " + std::to_string(r.seeds[i]) + ": " + r.played[i].stopped +
                                "; got to " + r.played[i].progress + ".");
        const std::vector<double> played = WonYears(r.played), idle = WonYears(r.idle);
        // Empty both when no idle games were played and when none of them was won.
        if (idle.empty()) continue;
        // Winning alone also counts as sooner when the bot never won. Idle 20 against played 25 is
        // sooner; equal medians are not, and the note then gives both figures.
        const bool sooner = played.empty() || Median(idle) < Median(played);
        notes.push_back(r.name + " wins itself: left alone it is won in " + std::to_string(idle.size()) +
                        " of " + std::to_string(r.idle.size()) + " seeds, in " + Fixed(Median(idle)) +
                        " years (median)" +
                        (sooner           ? ", sooner than the bot wins it."
                         : played.empty() ? "."
                                          : ", against " + Fixed(Median(played)) + " played."));
    }
    return notes;
}

// The order here is the order of the bullets in the report.
std::vector<std::string> Findings(const BalanceRun& run) {
    std::vector<std::string> out;
    RefusalFindings(run, out);
    DisasterFindings(run, out);
    ListFindings(run, out);
    return out;
}

std::string FormatReport(const BalanceRun& run, const BalanceOptions& o) {
    std::string s = "# Balance\n\nMade by `" + o.command + "` (seeds 1 to " + std::to_string(o.seeds) +
                    ", runs given up after " + Fixed(o.maxYears, 0) + " game years, frames of " +
                    Fixed(o.dt, 4) + " s). How the bot plays: the README's \"Balance\" section.\n\n";
    s += FormatTable(run);
    s += "\n" + std::string(kLegend) + "\n";
    // The note holds the reason RunBalance gave for leaving weeks out, without a full stop, which
    // is added here.
    if (!run.weeksNote.empty()) s += "No weekly challenge played: " + run.weeksNote + ".\n\n";
    const std::vector<std::string> notes = RegionNotes(run);
    if (!notes.empty()) {
        s += "## Regions\n\n";
        for (const std::string& n : notes)
            s += "- " + n + "\n";
        s += "\n";
    }
    if (!run.quests.empty()) {
        s += "## Quests\n\n" + FormatQuests(run) + "\n" + kQuestLegend + "\n";
        for (const std::string& n : QuestNotes(run))
            s += "- " + n + "\n";
        // The blank line closes the list of notes before the next heading. Without notes, the one
        // after the legend is enough.
        if (!QuestNotes(run).empty()) s += "\n";
    }
    s += "## What the bot met\n\n";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix of an example line, which already has its bullet.
    for (const std::string& f : Findings(run))
        s += (f.rfind("  - ", 0) == 0 ? "" : "- ") + f + "\n";
    s += "\n## Timing\n\n" + Timing(run);
    return s;
}

}  // namespace kemet::balance
