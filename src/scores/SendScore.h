#pragma once
// The uploads of the game scene: the result of a won level, and at every start of the scene the results
// still waiting in the stored queue ("resultToSend").
//
// A result is written to the queue before its upload starts and taken out once the server has it, so a
// quit or a crash during the transfer loses nothing; a resend after a crash may send it twice, which the
// server shrugs off (it keeps each player's best). Only the server's word that the result is invalid
// (400, 413, 415, 422), or an item that cannot be read, drops it, with one log line; anything else (a
// network error, a wrong path, a proxy's 403) leaves it queued for the next start. While offline (no
// score server) or before the player has a name, results only wait in the queue, which keeps the
// newest kMaxQueuedResults.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "scores/ScoreProtocol.h"

namespace kemet {

class SendScore : public engine::Component {
  public:
    // Appends a result to the stored queue and returns the item written, or empty when it could not be
    // kept (the save manager's SaveResult; this folder may not include persistence/).
    std::function<std::string(int32_t leaderboardID, float seconds)> saveResult;
    // The challenge in play, set by the scene (a campaign level leaves it empty and uploads to its
    // region): the ISO week and week-year its map is of, and the board of the day it was started.
    struct ChallengeWeek {
        int32_t week = 0;  // 0: this week's
        int32_t weekYear = 0;
        int32_t startBoard = 0;  // 0: not known (a save of an older game)
    };
    std::optional<ChallengeWeek> challenge;
    // The player's place on the board of a won level, asked of the server once it has the result.
    struct BoardPlace {
        int32_t position = 0;
        int32_t score = 0;  // the player's best there, tenths of game seconds
    };
    // Told once per UploadScore: whether the server has the result (not offline, without a name, or
    // after a failed upload), and the place it then answered with, if it said.
    std::function<void(bool sent, std::optional<BoardPlace> place)> onBoardPlace;

    // Sends the queue, once, as the scene starts.
    void Start() override;

    // The board a result goes to now: the region, or for a challenge the week id of today while its
    // map is this week's (the id the menu shows; the days around New Year carry two), else the board of
    // the day it was started.
    int32_t BoardOf(int32_t campaign) const;
    // score: game seconds; campaign: the level's id. Writes the result to the queue and returns the
    // item written (empty when it could not be kept).
    std::string QueueScore(float score, int32_t campaign);
    // Sends a queued item; with none, the result is sent once without a queue to fall back on.
    engine::Routine UploadScore(float score, int32_t campaign, std::string queued);
    // Both at once.
    engine::Routine UploadScore(float score, int32_t campaign);
    engine::Routine UploadDelayedScore();

  private:
    // Uploads one queued item and settles it in the queue; *sent tells whether the server has it.
    engine::Routine Send(std::string item, bool* sent = nullptr);
    // The player's place on that board, for onBoardPlace.
    engine::Routine AskPlace(int32_t board);
    struct Destination {
        std::string base;
        score_server::Player player;
    };
    // Where results go now and under which name: nothing while offline or without a name, with the
    // reason logged once.
    std::optional<Destination> Ready();
    void Forget(const std::string& item);

    bool toldWhyNot_ = false;
    bool warnedRetry_ = false;
};

}  // namespace kemet
