#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace kemet::scores {

// SQLite in WAL mode: one writer connection behind a lock, a small pool of readers
// that read alongside it, and a thread that checkpoints the log once a second.
// The schema is created or migrated when the store opens.
class SqliteStore : public Store {
  public:
    explicit SqliteStore(const std::string& path, int readers = 8);
    ~SqliteStore() override;

    bool submit(int campaign, const std::string& name, int playerId, double score,
                std::int64_t stamp) override;
    std::vector<ScoreEntry> top(int campaign, int limit) override;
    std::vector<BoardPosition> positions(const std::string& name, int playerId, int firstCampaign,
                                         int lastCampaign) override;

    class Connection;

  private:
    class ReaderLease;

    std::string path_;
    std::unique_ptr<Connection> writer_;
    std::mutex writerMutex_;

    std::mutex readersMutex_;
    std::condition_variable readerFreed_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    int readersLeft_;  // readers that may still be opened

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
};

}  // namespace kemet::scores
