#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace kemet::scores {

// SQLite in WAL mode: one writer connection behind a lock, a small pool of readers
// that read alongside it, and a thread that checkpoints the log once a second, and at once
// whenever it has grown past a megabyte; should that thread fall behind, the writer checkpoints
// itself past 4 MB, so the log stays a few megabytes under any load.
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

    // Log frames copied into the database so far (by the checkpointer or the writer).
    std::int64_t checkpointedFrames() const;

    class Connection;

  private:
    void logGrew(int frames);

    class ReaderLease;

    std::string path_;
    std::unique_ptr<Connection> writer_;
    std::mutex writerMutex_;

    std::mutex readersMutex_;
    std::condition_variable readerFreed_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    int readersLeft_;  // readers that may still be opened

    std::thread checkpointer_;
    std::mutex checkpointRunning_;  // held around every checkpoint, the writer's or the thread's
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    bool logFull_ = false;
    int logFrames_ = 0;  // after the last commit; the writer's, under writerMutex_
    std::atomic<std::int64_t> checkpointed_{0};
};

}  // namespace kemet::scores
