/*
 * Uploads results to the score server through coroutines. The start of the scene and a freshly won
 * level both end in Send, which reads the item, asks Ready for the URL and the player, posts the
 * form and settles the queue by the answer. A won level then goes on to AskPlace, which reports
 * through onBoardPlace. The routines share two flags that keep the same trouble from being warned
 * about at every item.
 */
#include "scores/SendScore.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "engine/services/Settings.h"
#include "model/ResultQueue.h"
#include "model/SettingsKeys.h"
#include "model/WeekId.h"
#include "scores/ScoreProtocol.h"

namespace kemet {

namespace ss = score_server;

void SendScore::Start() {
    StartRoutine(UploadDelayedScore());
}

// Evaluated again at each use, so a name entered while the scene runs counts from the next call
// on. One flag covers every reason, so only the first one met is logged.
std::optional<SendScore::Destination> SendScore::Ready() {
    const engine::ISettings* store = engine().services.settings;
    std::string why;
    Destination to;
    if (!store || !engine().services.http) {
        why = "no stored settings or no network";
    } else {
        std::string refused;
        to.base = ss::StoredBaseUrl(*store, &refused);
        // The base comes back empty both when none is set and when it is refused; only this text
        // tells them apart. It is tested first, or a refused URL would be logged as plain offline.
        if (!refused.empty()) {
            if (!toldWhyNot_)
                engine::Log::Warning("Scores stay queued: the score server URL is refused: " + refused);
            toldWhyNot_ = true;
            return std::nullopt;
        }
        std::optional<ss::Player> player = ss::StoredPlayer(*store);
        if (to.base.empty())
            why = "offline (no score server)";
        else if (!player)
            why = "the player has no name yet";
        else
            to.player = std::move(*player);
    }
    if (why.empty()) return to;
    if (!toldWhyNot_) engine::Log::Info("Scores stay queued: " + why);
    toldWhyNot_ = true;
    return std::nullopt;
}

void SendScore::Forget(const std::string& item) {
    engine::ISettings* store = engine().services.settings;
    if (!store) return;
    // Reads the queue afresh instead of using a caller's copy, so a result appended while an
    // upload was under way survives this write.
    settings::Set(*store, settings::resultToSend,
                  QueueRemove(settings::Get(*store, settings::resultToSend), item));
}

int32_t SendScore::BoardOf(int32_t campaign) const {
    if (!challenge) return campaign;
    const engine::IClock* clock = engine().services.clock;
    const engine::DateTime now = clock ? clock->Now() : engine::SystemClock().Now();
    // Week and week-year must both match: week 10 of one year is not week 10 of the next.
    const bool thisWeek = challenge->week == 0 ||
                          (challenge->week == now.IsoWeek() && challenge->weekYear == now.IsoWeekYear());
    if (thisWeek) return WeekId(now);
    return challenge->startBoard != 0 ? challenge->startBoard
                                      : WeekIdOfIsoWeek(challenge->week, challenge->weekYear);
}

std::string SendScore::QueueScore(float score, int32_t campaign) {
    return saveResult ? saveResult(BoardOf(campaign), score) : std::string();
}

engine::Routine SendScore::UploadScore(float score, int32_t campaign, std::string queued) {
    // Taken before the transfer, so the place is later asked on this same board even if the day
    // changes meanwhile.
    const int32_t board = BoardOf(campaign);
    if (queued.empty()) {
        engine::Log::Warning("The result could not be queued; it is sent once and lost if that fails");
        // Send takes results only as item text, so even one that was never stored is put in that
        // form.
        queued = FormatResultItem(board, score);
    }
    // Stays false on every path through Send but the accepted one: unreadable item, no
    // destination, retry and drop alike.
    bool sent = false;
    co_await Send(std::move(queued), &sent);
    if (!onBoardPlace) co_return;
    if (!sent) {
        onBoardPlace(false, std::nullopt);
        co_return;
    }
    co_await AskPlace(board);
}

engine::Routine SendScore::AskPlace(int32_t board) {
    const std::optional<Destination> to = Ready();
    if (!to) {
        onBoardPlace(true, std::nullopt);
        co_return;
    }
    // A region's board is one of the player's places; a week's is asked for on its own.
    const bool region = board >= 0 && board < ss::kRegionCount;
    // The positions reply covers the regions together and is filtered below: board 3 keeps the
    // entry with region 3. A board outside 0..8 is passed as the week id.
    engine::HttpRequestPtr request =
        engine().services.http->Get(region ? ss::PositionsUrl(to->base, to->player)
                                           : ss::ChallengePositionUrl(to->base, to->player, board));
    co_await request;
    std::optional<BoardPlace> place;
    // Failing to learn the place does not undo the upload, so the listener is still told true,
    // just without a place.
    if (request->isNetworkError || request->isHttpError) {
        engine::Log::Info("The won level's place could not be asked: " + request->error);
    } else if (region) {
        for (const ss::RegionPosition& p : ss::ParsePositions(request->text))
            if (p.region == board) place = BoardPlace{p.position, p.score};
    } else if (const std::optional<ss::ChallengePosition> p = ss::ParseChallengePosition(request->text);
               p && p->position > 0) {
        // Position 0 means no result on that week's board, so the place is left empty then.
        place = BoardPlace{p->position, p->score};
    }
    if (onBoardPlace) onBoardPlace(true, place);
}

engine::Routine SendScore::UploadScore(float score, int32_t campaign) {
    // Written ahead: whatever happens to the transfer or the process, the result is in the queue.
    co_await UploadScore(score, campaign, QueueScore(score, campaign));
}

engine::Routine SendScore::UploadDelayedScore() {
    const engine::ISettings* store = engine().services.settings;
    // A snapshot: results queued after this point are not sent by this loop, while Forget still
    // edits the live queue.
    const std::string queue = store ? settings::Get(*store, settings::resultToSend) : std::string();
    engine::Log::Info("Result to send " + queue);
    // One after another, each once; a failure stays queued for the next start.
    for (std::string& item : QueueItems(queue))
        co_await Send(std::move(item));
}

engine::Routine SendScore::Send(std::string item, bool* sent) {
    const std::optional<ResultItem> result = ParseResultItem(item);
    if (!result) {
        engine::Log::Warning("Queued result \"" + item + "\" cannot be read and is dropped");
        Forget(item);
        co_return;
    }
    const std::optional<Destination> to = Ready();
    // Returns without Forget, so the item waits in the queue.
    if (!to) co_return;
    // The board comes from the item, not from the challenge in play, so a result left from an
    // earlier week still reaches its own board.
    engine::HttpRequestPtr request = engine().services.http->PostForm(
        ss::UploadUrl(to->base), ss::UploadForm(to->player, result->seconds, result->campaign));
    co_await request;
    switch (ss::ClassifyUpload(*request)) {
        case ss::UploadOutcome::Sent:
            engine::Log::Info("Form upload complete!");
            Forget(item);
            if (sent) *sent = true;
            break;
        case ss::UploadOutcome::Retry:
            if (warnedRetry_) {
                engine::Log::Info("Score upload failed, kept for the next start: " + request->error);
            } else {
                warnedRetry_ = true;
                engine::Log::Warning("Score upload failed, kept for the next start: " + request->error);
            }
            break;
        case ss::UploadOutcome::Drop:
            engine::Log::Warning("Score upload refused (" + request->error + "), result \"" + item +
                                 "\" dropped");
            Forget(item);
            break;
    }
}

}  // namespace kemet
