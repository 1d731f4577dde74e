#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kemet::scores {

struct ScoreEntry {
    std::string name;
    double score = 0;
    int playerId = 0;
};

struct BoardPosition {
    int campaign = 0;
    std::int64_t position = 0;  // 1 = first
    double score = 0;
};

// A storage failure; the service answers it with 503 so the game queues the result.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Keeps one best (lowest) score per (campaign, name, player id).
// Equal scores rank by stamp: the earlier result first.
class Store {
  public:
    virtual ~Store() = default;

    // True when the stored best changed (a new player or a better time).
    virtual bool submit(int campaign, const std::string& name, int playerId, double score,
                        std::int64_t stamp) = 0;

    // The best `limit` entries of a board, first place first.
    virtual std::vector<ScoreEntry> top(int campaign, int limit) = 0;

    // The player's places on the boards firstCampaign..lastCampaign where they have a result.
    virtual std::vector<BoardPosition> positions(const std::string& name, int playerId, int firstCampaign,
                                                 int lastCampaign) = 0;
};

}  // namespace kemet::scores
