#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Store.h"

namespace kemet::scores {

// Boards kept for a short time per campaign, so a burst of menu starts reads the store once.
// A write through this process drops its board at once; other processes' writes show within the ttl.
class BoardCache {
  public:
    using Board = std::shared_ptr<const std::vector<ScoreEntry>>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    BoardCache(std::chrono::milliseconds ttl, Now now);

    // The cached board, or loads it with `load` and keeps it.
    Board get(int campaign, const std::function<std::vector<ScoreEntry>()>& load);
    void invalidate(int campaign);

  private:
    struct Slot {
        Board board;
        std::chrono::steady_clock::time_point loaded;
        std::uint64_t generation = 0;  // bumped on invalidate, so a load that raced a write is not kept
    };

    std::chrono::milliseconds ttl_;
    Now now_;
    std::mutex mutex_;
    std::unordered_map<int, Slot> slots_;
};

}  // namespace kemet::scores
