#pragma once
// One game from start to win (or to the cap): the bot playing, or nobody touching the board, on
// one seed. Everything goes through the driver: "start", "tap", "press", "advance", "state", "log".
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "balance/QuestAim.h"
#include "balance/RuleBook.h"

namespace kemet::balance {

struct MatchOrder {
    int32_t level = 0;  // a campaign region 0..8, or -1 for the weekly challenge
    int32_t week = 0;   // with level -1: the ISO week whose file is played
    uint64_t seed = 1;
    bool idle = false;              // start and wait: does the level win itself?
    double maxYears = 30;           // game years before the run is given up
    double dt = 1.0 / 60.0;         // frame length of "advance"
    double lookEvery = 1.0;         // game seconds between two looks at the board
    std::ostream* trace = nullptr;  // every move and a line a game year, when given
    std::optional<QuestAim> quest;  // played for first, when given
};

struct DisasterTally {
    int32_t fires = 0, floods = 0, plagues = 0;  // events the game struck
    int32_t tiles = 0;                           // tiles set alight, flooded or fallen ill
    int32_t burntDown = 0;                       // fires nobody put out in time
    int32_t named = 0;                           // outbreaks the disaster banner named on screen
    int32_t events() const { return fires + floods + plagues; }
};

struct MatchResult {
    std::string skipped;  // why the game could not be played; empty when it was
    bool won = false;
    double years = 0;                       // game years at the win, or when the run stopped
    std::string stopped;                    // why an unwon run ended
    std::string progress;                   // how far the goal got
    int32_t operations = 0;                 // taps and presses
    int32_t moves = 0;                      // what those made: explorations, builds, harvests, ...
    int32_t refusals = 0;                   // commands the driver or the game refused
    int32_t silentRefusals = 0;             // refusals after which no line on screen changed
    std::vector<std::string> refusalNotes;  // the first few, "chopButton at (3, 4): ..."
    DisasterTally disasters;
    std::map<std::string, int32_t> presses;  // button name -> presses
    std::vector<int32_t> entryPositions;     // 1-based place in the buildings list of each entry used
    int32_t questCount = 0;                  // the quest's stored counter at the end, when one was aimed at
    double questYears = -1;                  // game years when it reached its aim; -1 when it never did
    double wallSeconds = 0;
};

MatchResult PlayMatch(const RuleBook& rules, const MatchOrder& order);

// A local date and time inside ISO week `week` (1..53), for the clock that picks the challenge week.
std::string DateInIsoWeek(int32_t week);

}  // namespace kemet::balance
