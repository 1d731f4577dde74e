#pragma once

#include <memory>

#include "Store.h"

namespace kemet::scores {

// Uploads to the primary, boards and positions from a replica: reads far outnumber writes,
// and a board a moment behind is fine (they are cached for a second anyway).
class SplitStore : public Store {
  public:
    SplitStore(std::unique_ptr<Store> primary, std::unique_ptr<Store> replica)
        : primary_(std::move(primary)), replica_(std::move(replica)) {}

    bool submit(int campaign, const std::string& name, int playerId, double score,
                std::int64_t stamp) override {
        return primary_->submit(campaign, name, playerId, score, stamp);
    }
    std::vector<ScoreEntry> top(int campaign, int limit) override { return replica_->top(campaign, limit); }
    std::vector<BoardPosition> positions(const std::string& name, int playerId, int firstCampaign,
                                         int lastCampaign) override {
        return replica_->positions(name, playerId, firstCampaign, lastCampaign);
    }

  private:
    std::unique_ptr<Store> primary_;
    std::unique_ptr<Store> replica_;
};

}  // namespace kemet::scores
