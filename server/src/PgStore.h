#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

namespace kemet::scores {

// PostgreSQL through libpq, for more than one server process: a pool of connections,
// each with the shared statements prepared once. Migrations run under an advisory lock
// so processes starting together do not race.
class PgStore : public Store {
  public:
    // A read replica cannot migrate: open it with migrate = false once the primary has.
    explicit PgStore(const std::string& conninfo, int connections = 8, bool migrate = true);
    ~PgStore() override;

    bool submit(int campaign, const std::string& name, int playerId, double score,
                std::int64_t stamp) override;
    std::vector<ScoreEntry> top(int campaign, int limit) override;
    std::vector<BoardPosition> positions(const std::string& name, int playerId, int firstCampaign,
                                         int lastCampaign) override;

    class Connection;

  private:
    class Lease;

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int left_;
};

}  // namespace kemet::scores
