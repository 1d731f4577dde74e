/*
 * Answers the game's requests for boards, positions and uploads. Each handler first reads and
 * checks its parameters, replying 400 at the first bad one, and only then goes to the store inside
 * guarded. Boards are read through the cache, positions straight from the store, and uploads write
 * to the store and then tell the cache.
 */
#include "ScoreService.h"

#include <cmath>

#include "Validation.h"
#include "WeekId.h"

namespace kemet::scores {

namespace {

Reply badRequest(std::string why) {
    return {400, std::move(why) + "\n"};
}

// The one value of `key`; a missing or repeated parameter is refused.
Checked<std::string> single(const Params& params, const std::string& key) {
    // equal_range gives all entries for the key: an empty range means missing, and more than one
    // entry means repeated.
    const auto [first, last] = params.equal_range(key);
    if (first == last) return Checked<std::string>::refused("missing " + key);
    if (std::next(first) != last) return Checked<std::string>::refused("repeated " + key);
    return Checked<std::string>::ok(first->second);
}

// A parameter's single value passed through its check.
template <class Check>
auto field(const Params& params, const std::string& key, Check check) -> decltype(check(std::string_view{})) {
    const auto text = single(params, key);
    // The check runs only on a single value; otherwise the error from single is passed on in the
    // check's own result type.
    if (!text) return {std::nullopt, text.error};
    return check(*text.value);
}

// The game wraps the name of a position query in single quotes.
Checked<std::string> quotedName(std::string_view text) {
    return checkName(stripQuotes(text));
}

// Runs a store call, turning a storage failure into a 503 the client treats as a failed transfer.
template <class Fn>
Reply guarded(Fn&& fn) {
    try {
        return fn();
    } catch (const StoreError&) {
        // Only StoreError is turned into a reply; other exceptions pass through to the caller.
        return {503, "score store unavailable\n"};
    }
}

}  // namespace

// Rounds to the nearest whole number, halves away from zero, so 83.5 is sent as "84". Ranking uses
// the unrounded score, so two entries that look equal can hold different places.
std::string scoreText(double score) {
    return std::to_string(std::llround(score));
}

// The argument has been moved from by the time the cache is built, so the cache takes its time
// source from clock_, which must therefore be declared before cache_.
ScoreService::ScoreService(Store& store, Clock clock, std::chrono::milliseconds boardTtl)
    : store_(store), clock_(std::move(clock)), cache_(boardTtl, kBoardSize, clock_.steady) {}

int ScoreService::currentWeekId() const {
    return weekIdOf(clock_.today());
}

BoardCache::Board ScoreService::board(int campaign) {
    return cache_.get(campaign, [&] { return store_.top(campaign, kBoardSize); });
}

Reply ScoreService::highscores(const Params& query) {
    const auto campaign =
        field(query, "campaign", [&](std::string_view t) { return checkBoardId(t, clock_.today()); });
    if (!campaign) return badRequest(campaign.error);
    return guarded([&] {
        std::string body;
        // Hold the board: the cache may drop its copy while we read it.
        const BoardCache::Board entries = board(*campaign.value);
        // Each entry ends in a comma, the last one included, as in "Ann;84;7,". An empty board
        // gives an empty body with status 200.
        for (const ScoreEntry& e : *entries)
            body += e.name + ";" + scoreText(e.score) + ";" + std::to_string(e.playerId) + ",";
        return Reply{200, std::move(body)};
    });
}

Reply ScoreService::regionPositions(const Params& query) {
    const auto name = field(query, "player", quotedName);
    if (!name) return badRequest(name.error);
    const auto id = field(query, "id", checkPlayerId);
    if (!id) return badRequest(id.error);
    return guarded([&] {
        std::string body;
        // The region boards are numbered from 0, and one ranged query covers them all. Regions
        // without a result are simply absent from the reply.
        for (const BoardPosition& p : store_.positions(*name.value, *id.value, 0, kRegionCount - 1))
            body += std::to_string(p.campaign) + ";" + std::to_string(p.position) + ";" + scoreText(p.score) +
                    ",";
        return Reply{200, std::move(body)};
    });
}

Reply ScoreService::challengePosition(const Params& query) {
    const auto name = field(query, "player", quotedName);
    if (!name) return badRequest(name.error);
    const auto id = field(query, "id", checkPlayerId);
    if (!id) return badRequest(id.error);
    const auto week =
        field(query, "campaign", [&](std::string_view t) { return checkBoardId(t, clock_.today()); });
    if (!week) return badRequest(week.error);
    return guarded([&] {
        // Using the same board as both bounds yields at most one row, since campaign, name and
        // player id form the primary key.
        const auto found = store_.positions(*name.value, *id.value, *week.value, *week.value);
        if (found.empty()) return Reply{200, "0;0"};
        // The score comes first and the position second, the reverse of regionPositions; "0;0"
        // stands for no result.
        return Reply{200, scoreText(found.front().score) + ";" + std::to_string(found.front().position)};
    });
}

Reply ScoreService::upload(const Params& form) {
    const auto name = field(form, "playerName", checkName);
    if (!name) return badRequest(name.error);
    const auto score = field(form, "score", checkScore);
    if (!score) return badRequest(score.error);
    const auto campaign =
        field(form, "campaign", [&](std::string_view t) { return checkBoardId(t, clock_.today()); });
    if (!campaign) return badRequest(campaign.error);
    const auto id = field(form, "playerID", checkPlayerId);
    if (!id) return badRequest(id.error);
    return guarded([&] {
        // The cache hears only of results the store accepted. A resent or slower result still gets
        // "ok", so the client cannot tell the difference.
        if (store_.submit(*campaign.value, *name.value, *id.value, *score.value, nextStamp()))
            cache_.noteResult(*campaign.value, *score.value);
        return Reply{200, "ok\n"};
    });
}

// Microseconds of arrival, strictly increasing within this process, so equal times keep their order.
std::int64_t ScoreService::nextStamp() {
    const std::int64_t now = clock_.microsSinceEpoch();
    std::int64_t last = lastStamp_.load();
    std::int64_t next = 0;
    do {
        // If the clock stands still or steps back, the stamp still advances: now 1000 with last
        // 1000 gives 1001. When another thread gets in first, the failed exchange reloads last and
        // the next value is worked out again.
        next = std::max(now, last + 1);
    } while (!lastStamp_.compare_exchange_weak(last, next));
    return next;
}

}  // namespace kemet::scores
