/*
 * Plays the games the balance report is made from and gathers their results. RunBalance goes
 * through the campaign regions, then the quests, then the challenge weeks, all over the same seeds
 * and from one base order that is copied for each game. PlayRegion and PlayQuest turn that order
 * into games for PlayMatch, and give up with a reason as soon as one can't start. Game years and
 * the number of runs are added up on the way, and the wall time is taken at the end.
 */
#include "balance/BalanceRun.h"

#include <chrono>
#include <ostream>

#include "app/AppServices.h"

namespace kemet::balance {

namespace {

// Nobody acts in an idle run, so it is looked at less often; the clock stops a second after a win,
// so the year read is the same.
constexpr double kIdleLookEvery = 6;

}  // namespace

// Works on the text of the paths alone. With the root /src/kemet, /src/kemet/content/streaming
// becomes "content/streaming", while /tmp/x would start with ".." and is shown in full. The result
// is empty when no relative path exists, which also falls back to the full one.
std::string ShownPath(const std::filesystem::path& path) {
    // Inside the source tree a path is shown from its root, as the README names folders.
    const std::filesystem::path root = DefaultContentDir().parent_path();
    const std::filesystem::path inside = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !inside.empty() && *inside.begin() != ".." ? inside.string() : path.string();
}

// A level of 0 or more picks a campaign region; a negative one picks the challenge of `week`.
RegionRuns PlayRegion(const RuleBook& rules, int32_t level, int32_t week, const std::vector<uint64_t>& seeds,
                      const MatchOrder& base, bool withIdle) {
    RegionRuns runs;
    runs.level = level;
    runs.week = week;
    std::string error;
    // Needed here for the title and goal only; without a rule the name falls back to the level's
    // number and the games are still tried.
    std::optional<LevelRule> rule;
    if (level >= 0) {
        if (const LevelRule* l = rules.Level(level)) rule = *l;
    } else {
        rule = rules.Week(week, &error);
    }
    runs.name = rule ? rule->title : "level " + std::to_string(level);
    runs.goal = rule ? GoalText(*rule) : "";
    // The games are played in this order, so played[i] and idle[i] belong to seeds[i].
    runs.seeds = seeds;
    for (uint64_t seed : seeds) {
        // A fresh copy for each seed, so that the settings of the idle game below don't carry over
        // to the next played one.
        MatchOrder order = base;
        order.level = level;
        order.week = week;
        order.seed = seed;
        order.idle = false;
        runs.played.push_back(PlayMatch(rules, order));
        if (!runs.played.back().skipped.empty()) {
            // A game that cannot start will not start on another seed either.
            runs.skipped = runs.played.back().skipped;
            runs.played.clear();
            return runs;
        }
        if (!withIdle) continue;
        // The idle game keeps the seed and limits of the game just played, so the two can be
        // compared.
        order.idle = true;
        order.trace = nullptr;
        order.lookEvery = kIdleLookEvery;
        runs.idle.push_back(PlayMatch(rules, order));
    }
    return runs;
}

int32_t QuestRuns::Done() const {
    int32_t done = 0;
    // Adds 1 for each game that was both won and reached the aim. With an aim of 4, a win at 5
    // counts, but a win at 3 or a loss at 6 does not.
    for (const MatchResult& m : played)
        done += m.won && m.questCount >= aim;
    return done;
}

QuestRuns PlayQuest(const RuleBook& rules, const QuestRule& quest, const std::vector<uint64_t>& seeds,
                    const MatchOrder& base, bool untilDone) {
    QuestRuns runs;
    runs.quest = quest;
    const LevelRule* level = rules.Level(quest.firstLevel);
    runs.region = level ? level->title : quest.firstRegion;
    const std::optional<QuestAim> aim = AimOf(quest);
    if (!level || !aim) {
        runs.skipped = !level ? "no campaign region \"" + quest.firstRegion + "\""
                              : "\"" + quest.questName + "\" is no counter the game raises";
        return runs;
    }
    runs.aim = aim->aim;
    for (uint64_t seed : seeds) {
        MatchOrder order = base;
        order.level = quest.firstLevel;
        order.seed = seed;
        order.idle = false;
        order.quest = aim;
        // Recorded game by game, not copied whole, because `untilDone` may end the loop early and
        // seeds[i] has to match played[i].
        runs.seeds.push_back(seed);
        runs.played.push_back(PlayMatch(rules, order));
        if (!runs.played.back().skipped.empty()) {
            runs.skipped = runs.played.back().skipped;
            runs.played.clear();
            return runs;
        }
        if (untilDone && runs.Done() > 0) break;
    }
    return runs;
}

// Picks up to `count` weeks spread evenly over the playable ones, in the order they were given.
std::vector<int32_t> WeeksToPlay(const std::vector<int32_t>& shipped, int32_t count) {
    // The game reads the file of the clock's ISO week, 1 to 53; any other file is never played.
    std::vector<int32_t> playable, weeks;
    for (int32_t w : shipped)
        if (w >= 1 && w <= 53) playable.push_back(w);
    if (playable.empty() || count <= 0) return weeks;
    // Never more than there are, so the steps below are at least 1 and no entry is picked twice.
    // With 10 playable weeks and a count of 3, the indices are 0, 9 / 2 = 4 and 9: the first and
    // last are always in. A single week takes index 0, as n - 1 would divide by zero.
    const size_t n = std::min(playable.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < n; ++i)
        weeks.push_back(playable[n == 1 ? 0 : i * (playable.size() - 1) / (n - 1)]);
    return weeks;
}

BalanceRun RunBalance(const RuleBook& rules, const BalanceOptions& o, std::ostream* progress) {
    const auto began = std::chrono::steady_clock::now();
    BalanceRun run;
    std::vector<uint64_t> seeds;
    for (int32_t s = 1; s <= o.seeds; ++s)
        seeds.push_back(static_cast<uint64_t>(s));
    MatchOrder base;
    base.maxYears = o.maxYears;
    base.dt = o.dt;
    base.trace = o.trace ? progress : nullptr;
    // Counts played and idle games before the result is moved into the run; a line of progress is
    // printed for a skipped region too.
    auto add = [&](RegionRuns r) {
        for (const auto* list : {&r.played, &r.idle})
            for (const MatchResult& m : *list) {
                run.gameYears += m.years;
                ++run.runs;
            }
        if (progress) *progress << "played " << r.name << (r.skipped.empty() ? "" : " (skipped)") << "\n";
        run.regions.push_back(std::move(r));
    };
    for (int32_t level = 0; level <= 8; ++level)
        if (!o.region || *o.region == level) add(PlayRegion(rules, level, 0, seeds, base, true));
    if (o.quests)
        for (const QuestRule& q : rules.quests()) {
            // With a region asked for, only the quests that are first met there are played.
            if (o.region && *o.region != q.firstLevel) continue;
            QuestRuns r = PlayQuest(rules, q, seeds, base);
            for (const MatchResult& m : r.played) {
                run.gameYears += m.years;
                ++run.runs;
            }
            if (progress) *progress << "played " << q.questName << " in " << r.region << "\n";
            run.quests.push_back(std::move(r));
        }
    const std::vector<int32_t> weeks = WeeksToPlay(rules.weeks(), o.weeks);
    // The first reason that applies is kept. An empty note is also what lets the loop below run.
    if (o.region)
        run.weeksNote = "only region " + std::to_string(*o.region) + " was asked for";
    else if (rules.weeks().empty())
        run.weeksNote = "no week files in " + ShownPath(rules.contentDir() / "streaming");
    else if (o.weeks == 0)
        run.weeksNote = "--weeks 0";
    else if (weeks.empty())
        run.weeksNote =
            "no week file in " + ShownPath(rules.contentDir() / "streaming") + " is an ISO week (1 to 53)";
    // The note is tested on each round, so a week that can't start ends the loop. It gets no row
    // in the table; the weeks already played keep theirs.
    for (size_t i = 0; run.weeksNote.empty() && i < weeks.size(); ++i) {
        RegionRuns r = PlayRegion(rules, -1, weeks[i], seeds, base, true);
        // The next week would meet the same menu.
        if (!r.skipped.empty())
            run.weeksNote = "the weekly challenge could not be started: " + r.skipped;
        else
            add(std::move(r));
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return run;
}

}  // namespace kemet::balance
