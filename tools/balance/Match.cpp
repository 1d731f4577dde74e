#include "balance/Match.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "balance/Board.h"
#include "balance/GameLink.h"
#include "balance/GoalPlan.h"
#include "balance/GreedyPlayer.h"

namespace kemet::balance {

namespace {

using Json = GameLink::Json;

constexpr int32_t kMovesPerLook = 6;  // a player does a few things, then watches
constexpr size_t kRefusalNotes = 5;
constexpr double kStandstill = 30;  // seconds of looking at a clock that does not move: stuck
const char* const kPlayerCommands[] = {"tap", "press"};

// Only these commands count as operations; reading the state or log, advancing the clock and the
// direct level start do not.
bool IsPlayerCommand(const Json& c) {
    const std::string name = c.value("cmd", "");
    for (const char* p : kPlayerCommands)
        if (name == p) return true;
    return false;
}

// A cell missing from either board compares as different, so the caller takes it for a change.
bool SameCell(const Board& a, const Board& b, GridCell c) {
    const Cell* x = a.At(c.x, c.y);
    const Cell* y = b.At(c.x, c.y);
    return x && y && x->kind == y->kind && x->explored == y->explored && x->fire == y->fire &&
           x->plague == y->plague;
}

// The entry's place among the entries of the buildings list's page on show (1 is the first), 0 when it
// is not on it; *shown counts the page's entries.
int32_t EntryPlace(const Board& listed, const TileRule* tile, TileType entry, int32_t* shown) {
    *shown = 0;
    if (!tile) return 0;
    int32_t found = 0;
    for (const std::string& name : listed.buttons) {
        bool isEntry = false;
        for (const BuildRule& b : tile->builds)
            isEntry = isEntry || TileTypeName(b.target) == name;
        *shown += isEntry;
        if (!found && name == TileTypeName(entry)) found = *shown;
    }
    return found;
}

class Play {
  public:
    Play(const RuleBook& rules, const LevelRule& level, const MatchOrder& order, GameLink& link,
         MatchResult& out)
        : rules_(rules), order_(order), link_(link), out_(out), player_(rules, level, order.quest) {}

    bool Start();
    void Run();

  private:
    Json Command(const Json& c, const std::string& why = "");
    bool Look();
    void Tally();
    // The quest's stored counter, as the game keeps it; and whether it has reached this game's aim.
    void ReadQuest();
    bool Carry(const Move& m);
    // Turns the buildings list's pages until the entry shows, as a player does; its place in the whole
    // list (1 is the first, how far a player scrolls), or 0 when no page has it.
    int32_t TurnToEntry(const TileRule* tile, TileType entry, const std::string& why);
    // Waits for the level's loading screen, which takes no taps, to give way to the map or its story.
    bool WaitForTheMap();
    void NoteRefusal(const std::string& what, const Board& before);

    const RuleBook& rules_;
    const MatchOrder& order_;
    GameLink& link_;
    MatchResult& out_;
    GreedyPlayer player_;
    Board board_;
    std::string lastLine_;  // the banner line counted last, by kind and cell; empty once none shows
};

// Sends a command and, if it is a player's, books it in the result. The reason is used only to
// label a refusal note, and the reply goes back unchanged so callers can chain on its "ok".
Json Play::Command(const Json& c, const std::string& why) {
    Json reply = link_.Send(c);
    if (!IsPlayerCommand(c)) return reply;
    ++out_.operations;
    if (c.value("cmd", "") == "press") ++out_.presses[c.value("button", "")];
    if (!reply.value("ok", false)) {
        ++out_.refusals;
        ++out_.silentRefusals;  // the driver's refusal is the reply; the screen shows nothing
        // Later refusals still raise the counts; only their notes are dropped.
        if (out_.refusalNotes.size() < kRefusalNotes)
            out_.refusalNotes.push_back(why + ": " + reply.value("error", std::string("refused")));
    }
    return reply;
}

// On failure board_ keeps the previous look and the reason goes to the result, so callers must
// stop using the board as current.
bool Play::Look() {
    std::string error;
    Json state = link_.Send({{"cmd", "state"}});
    // A story or a lesson on screen holds the clock: the bot skips it, as a player who knows the game
    // does (idle runs too, or they would measure the story, not the level).
    for (int skips = 0; skips < 16 && state.contains("dialogue") && !state["dialogue"].is_null(); ++skips) {
        // Sent straight over the link, not through Command, so skipped dialogue does not count
        // among the bot's operations. The loop gives up after 16 skips, at most 1.6 advanced
        // seconds.
        link_.Send({{"cmd", "press"}, {"button", "SkipDialogue"}});
        link_.Send({{"cmd", "advance"}, {"seconds", 0.1}});
        state = link_.Send({{"cmd", "state"}});
    }
    auto b = ReadBoard(state, &error);
    if (!b) {
        out_.stopped = error;
        return false;
    }
    board_ = std::move(*b);
    return true;
}

// The game's own log says what struck: one line per event, one per tile it reached. The banner names
// each outbreak for seconds, longer than a look lasts: a line is counted when it first shows (a spread
// that changes its text is the same line).
void Play::Tally() {
    const Json reply = link_.Send({{"cmd", "log"}});
    for (const Json& line : reply.value("lines", Json::array())) {
        if (!line.is_string()) continue;
        const std::string l = line.get<std::string>();
        // The bare word is matched whole, because longer lines starting with the same word, such
        // as "Fire extinguished by itself", mean something else.
        if (l == "Fire") ++out_.disasters.fires;
        if (l == "Flood") ++out_.disasters.floods;
        if (l == "Plague") ++out_.disasters.plagues;
        if (l.rfind("New fire created", 0) == 0 || l.rfind("New plague created", 0) == 0 ||
            l.rfind("New flood created", 0) == 0)
            ++out_.disasters.tiles;
        if (l.rfind("Fire extinguished by itself", 0) == 0) ++out_.disasters.burntDown;
    }
    if (board_.bannerText.empty()) {
        // Forgetting the line once the banner is gone lets a later outbreak of the same kind on
        // the same cell count again.
        lastLine_.clear();
        return;
    }
    // The key leaves out the banner's text, so a changed wording on the same kind and cell is not
    // counted twice.
    const std::string shown = board_.bannerKind + " " + std::to_string(board_.bannerCell.x) + "," +
                              std::to_string(board_.bannerCell.y);
    if (shown != lastLine_) ++out_.disasters.named;
    lastLine_ = shown;
}

void Play::ReadQuest() {
    if (!order_.quest) return;
    const Json reply = link_.Send({{"cmd", "setting"}, {"key", order_.quest->questName + "_goal"}});
    const Json value = reply.value("value", Json());
    out_.questCount = value.is_number_integer() ? value.get<int32_t>() : 0;
    if (out_.questYears < 0 && out_.questCount >= order_.quest->aim) out_.questYears = board_.years();
    player_.QuestProgress(out_.questCount);
}

// Expects board_ to be the look taken after the move: unchanged labels mean the screen gave the
// player no hint of the refusal.
void Play::NoteRefusal(const std::string& what, const Board& before) {
    ++out_.refusals;
    if (before.labels == board_.labels) ++out_.silentRefusals;
    if (out_.refusalNotes.size() < kRefusalNotes)
        out_.refusalNotes.push_back(what + ": the game refused it" +
                                    (board_.refusal.empty() ? "" : ", \"" + board_.refusal + "\"") + " (" +
                                    DescribeAmounts(before.stats) + " in hand)");
}

bool Play::Carry(const Move& m) {
    const Board before = board_;
    const std::string what = Describe(m);
    ++out_.moves;
    bool sent = Command({{"cmd", "tap"}, {"x", m.cell.x}, {"y", m.cell.y}}, what).value("ok", false) &&
                Command({{"cmd", "press"}, {"button", ActionButton(m.kind)}}, what).value("ok", false);
    if (sent && (m.kind == MoveKind::kBuild || m.kind == MoveKind::kUpgrade)) {
        const std::string entry(TileTypeName(m.building));
        if (!Look()) return false;
        out_.entryPositions.push_back(
            TurnToEntry(rules_.Tile(before.At(m.cell.x, m.cell.y)->kind), m.building, what));
        sent = Command({{"cmd", "press"}, {"button", entry}}, what).value("ok", false) &&
               Command({{"cmd", "press"}, {"button", "BuildSelectedBuilding"}}, what).value("ok", false);
    }
    if (sent && m.kind == MoveKind::kDemolish)
        sent = Command({{"cmd", "press"}, {"button", "yesButtoon"}}, what).value("ok", false);
    if (!Look()) return false;
    const bool happened = sent && !(before.stats == board_.stats && SameCell(before, board_, m.cell));
    if (sent && !happened) NoteRefusal(what, before);
    if (order_.trace)
        *order_.trace << board_.years() << "y " << what << (happened ? "" : " (refused)") << " -> "
                      << DescribeAmounts(board_.stats) << "\n";
    player_.Learn(m, board_, happened);
    return true;
}

int32_t Play::TurnToEntry(const TileRule* tile, TileType entry, const std::string& why) {
    constexpr int kMostPages = 16;
    int32_t before = 0;
    for (int page = 0; page < kMostPages; ++page) {
        int32_t shown = 0;
        if (const int32_t at = EntryPlace(board_, tile, entry, &shown)) return before + at;
        // The last page: its arrow is greyed and turns nothing.
        if (shown == 0 || !board_.Has("ScrollRight")) return 0;
        before += shown;
        const Board was = board_;
        if (!Command({{"cmd", "press"}, {"button", "ScrollRight"}}, why).value("ok", false) || !Look())
            return 0;
        if (board_.buttons == was.buttons) return 0;
    }
    return 0;
}

bool Play::WaitForTheMap() {
    constexpr int kMostWaits = 100;  // 10 s; the screen is up for 1.5 s
    for (int i = 0; i < kMostWaits; ++i) {
        const Json state = link_.Send({{"cmd", "state"}});
        if (!state.value("dialogue", Json()).is_null()) return true;
        for (const Json& b : state.value("buttons", Json::array()))
            if (b == "OpenMenuPanel") return true;
        link_.Send({{"cmd", "advance"}, {"seconds", 0.1}});
    }
    out_.skipped = "the loading screen never gave way to the map";
    return false;
}

bool Play::Start() {
    Json reply;
    if (order_.level >= 0) {
        reply = Command({{"cmd", "start"}, {"level", order_.level}});
    } else {
        // The weekly challenge is started as a player starts it, from the menu, once its buttons have
        // slid into place.
        link_.Send({{"cmd", "advance"}, {"seconds", 1.2}});
        // A new player is asked for a name first, and the panel covers the menu until then.
        link_.Send({{"cmd", "type"}, {"text", "Bot"}});
        link_.Send({{"cmd", "press"}, {"button", "AcceptName"}});
        for (const char* button : {"OpenChallengeStartOptions", "StartChallenge"}) {
            reply = Command({{"cmd", "press"}, {"button", button}});
            if (!reply.value("ok", false)) break;
        }
        // A pressed start loads the game scene at the end of a frame and builds its map after it.
        if (reply.value("ok", false)) reply = link_.Send({{"cmd", "advance"}, {"seconds", 0.2}});
        out_.operations = 0;
        out_.refusals = out_.silentRefusals = 0;
        out_.refusalNotes.clear();
        out_.presses.clear();
    }
    if (!reply.value("ok", false)) {
        out_.skipped = reply.value("error", std::string("the game would not start"));
        return false;
    }
    if (!WaitForTheMap() || !Look()) return false;
    if (!board_.inGame) {
        out_.skipped = "the menu did not start a game";
        return false;
    }
    return true;
}

void Play::Run() {
    const double limit = order_.maxYears * kGameSecondsPerYear;
    double stillSince = -1;
    while (!board_.completed && board_.seconds < limit) {
        if (!order_.idle)
            for (int32_t i = 0; i < kMovesPerLook; ++i) {
                std::optional<Move> m = player_.Next(board_);
                if (!m || !Carry(*m)) break;
            }
        const double was = board_.seconds;
        const Json advanced =
            link_.Send({{"cmd", "advance"}, {"seconds", order_.lookEvery}, {"dt", order_.dt}});
        if (!advanced.value("ok", false)) {
            out_.stopped = "the driver refused to advance: " + advanced.value("error", std::string("?"));
            break;
        }
        if (!Look()) return;
        Tally();
        ReadQuest();
        if (order_.trace && static_cast<int>(GameYears(was)) != static_cast<int>(board_.years()))
            *order_.trace << board_.years() << "y: " << DescribeAmounts(board_.stats) << "; "
                          << Progress(board_, rules_) << "; disasters " << out_.disasters.events() << "\n";
        if (board_.seconds <= was && !board_.completed) {
            if (stillSince < 0) stillSince = 0;
            stillSince += order_.lookEvery;
            if (stillSince >= kStandstill) {
                out_.stopped =
                    "the game clock stood still (gameSpeed " + std::to_string(board_.gameSpeed) + ")";
                break;
            }
        } else {
            stillSince = -1;
        }
    }
    ReadQuest();
    out_.won = board_.completed;
    out_.years = board_.years();
    out_.progress = Progress(board_, rules_);
    if (!out_.won && out_.stopped.empty())
        out_.stopped = "not won in " + std::to_string(static_cast<int>(order_.maxYears)) + " years";
}

}  // namespace

// Gives ten o'clock on the Wednesday of the week: week 1 becomes 2025-12-31 and week 53 becomes
// 2026-12-30.
std::string DateInIsoWeek(int32_t week) {
    using namespace std::chrono;
    // ISO week 1 is the week of 4 January; 2026 has 53 weeks, so every week file has a date.
    const sys_days jan4 = year{2026} / January / 4;
    // The difference of two weekdays is 0 to 6 days, never negative, so this steps back to the
    // Monday on or before 4 January.
    const sys_days monday = jan4 - (weekday{jan4} - Monday);
    const year_month_day d{monday + days{7 * (week - 1) + 2}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT10:00:00", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

// A level of 0 or more picks a numbered level, a negative one the challenge of the given week.
// Failures before play return early with the reason in skipped.
MatchResult PlayMatch(const RuleBook& rules, const MatchOrder& order) {
    MatchResult out;
    const auto began = std::chrono::steady_clock::now();
    std::string error;
    std::optional<LevelRule> level;
    if (order.level >= 0) {
        if (const LevelRule* l = rules.Level(order.level))
            level = *l;
        else
            error = "no level " + std::to_string(order.level) + " in " + rules.contentDir().string();
    } else {
        level = rules.Week(order.week, &error);
    }
    if (!level) {
        out.skipped = error;
        return out;
    }
    GameLink::Setup setup;
    setup.contentDir = rules.contentDir();
    setup.seed = order.seed;
    // Only the weekly challenge depends on the date, so a numbered level leaves the setup's clock
    // alone.
    if (order.level < 0) setup.now = DateInIsoWeek(order.week);
    std::unique_ptr<GameLink> link = GameLink::Open(setup, &error);
    if (!link) {
        out.skipped = error;
        return out;
    }
    Play play(rules, *level, order, *link, out);
    if (play.Start()) play.Run();
    // The wall time includes finding the rules and opening the link, not just the play.
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return out;
}

}  // namespace kemet::balance
