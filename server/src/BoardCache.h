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

    // `rows`: how many places a board holds, so a result below the last one need not drop it.
    BoardCache(std::chrono::milliseconds ttl, std::size_t rows, Now now);

    // The cached board, or loads it with `load` and keeps it.
    Board get(int campaign, const std::function<std::vector<ScoreEntry>()>& load);
    // A better result was stored: drops the board unless the result stays below its last place.
    void noteResult(int campaign, double score);

  private:
    struct Slot {
        Board board;
        std::chrono::steady_clock::time_point loaded;
        std::uint64_t generation = 0;  // bumped on invalidate, so a load that raced a write is not kept
    };

    std::chrono::milliseconds ttl_;
    std::size_t rows_;
    Now now_;
    std::mutex mutex_;
    std::unordered_map<int, Slot> slots_;
};

}  // namespace kemet::scores
