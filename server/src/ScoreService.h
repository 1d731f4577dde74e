#pragma once

#include <atomic>
#include <string>

#include "BoardCache.h"
#include "Clock.h"
#include "FormData.h"
#include "Store.h"

namespace kemet::scores {

// An answer in the game client's terms: a status (>= 400 is a failure there) and a plain-text body.
struct Reply {
    int status = 200;
    std::string body;
};

// The four endpoints of the game client, independent of HTTP.
class ScoreService {
  public:
    static constexpr int kBoardSize = 100;  // the client needs places 1..20 at least

    ScoreService(Store& store, Clock clock, std::chrono::milliseconds boardTtl = std::chrono::seconds(1));

    Reply highscores(const Params& query);
    Reply regionPositions(const Params& query);
    Reply challengePosition(const Params& query);
    Reply upload(const Params& form);

    // The board of `campaign`, first place first (cached for a short time).
    BoardCache::Board board(int campaign);
    int currentWeekId() const;
    const Clock& clock() const { return clock_; }

  private:
    std::int64_t nextStamp();

    Store& store_;
    Clock clock_;
    BoardCache cache_;
    std::atomic<std::int64_t> lastStamp_{0};
};

// Scores go out as whole numbers: the client reads position scores as integers.
std::string scoreText(double score);

}  // namespace kemet::scores
