/*
 * Serves boards from memory and falls back to the caller's load function. get and noteResult meet
 * in a slot per campaign under one mutex, whose generation tells a load whether a write overtook
 * it.
 */
#include "BoardCache.h"

namespace kemet::scores {

BoardCache::BoardCache(std::chrono::milliseconds ttl, std::size_t rows, Now now)
    : ttl_(ttl), rows_(rows), now_(std::move(now)) {}

BoardCache::Board BoardCache::get(int campaign, const std::function<std::vector<ScoreEntry>()>& load) {
    if (ttl_.count() <= 0) return std::make_shared<const std::vector<ScoreEntry>>(load());
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[campaign];
        if (slot.board && now_() - slot.loaded < ttl_) return slot.board;
        generation = slot.generation;
    }
    // Loaded without the lock, so a slow store doesn't block other campaigns; two callers may load
    // the same board at once.
    auto board = std::make_shared<const std::vector<ScoreEntry>>(load());
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[campaign];
    // A changed generation means noteResult ran during the load: the caller still gets this board,
    // but it isn't kept.
    if (slot.generation == generation) {
        slot.board = board;
        slot.loaded = now_();
    }
    return board;
}

void BoardCache::noteResult(int campaign, double score) {
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[campaign];
    // An equal time ranks after the last place too, as it came later.
    if (slot.board && slot.board->size() >= rows_ && score >= slot.board->back().score) return;
    slot.board.reset();
    ++slot.generation;
}

}  // namespace kemet::scores
