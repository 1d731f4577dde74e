#pragma once
// The uploads of the game scene: the result of a won level, and at every start of the scene the results
// still waiting in the stored queue ("resultToSend").
//
// A result is written to the queue before its upload starts and taken out once the server has it, so a
// quit or a crash during the transfer loses nothing; a resend after a crash may send it twice, which the
// server shrugs off (it keeps each player's best). A network error, a 5xx, 408 or 429 leaves the result
// in the queue for the next start; any other refusal, or an item that cannot be read, drops it with one
// log line instead of sending it forever. While offline (no score server) or before the player has a
// name, results only wait in the queue.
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
    // The board of the challenge week in play (the week its map is of), set by the scene for a challenge;
    // a campaign level leaves it empty and uploads to its region.
    std::optional<int32_t> challengeWeekID;

    // Sends the queue, once, as the scene starts.
    void Start() override;

    // score: game seconds; campaign: the level's id.
    engine::Routine UploadScore(float score, int32_t campaign);
    engine::Routine UploadDelayedScore();

  private:
    // Uploads one queued item and settles it in the queue.
    engine::Routine Send(std::string item);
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
