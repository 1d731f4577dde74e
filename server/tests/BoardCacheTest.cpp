/*
 * Checks when a BoardCache keeps a board and when it loads it again. The cache takes its time from
 * now_, which the tests move by hand, and load() counts its calls in loads_, so the count after a
 * few get() calls tells a kept board from a reloaded one.
 */
#include <gtest/gtest.h>

#include "BoardCache.h"

namespace kemet::scores {
namespace {

using namespace std::chrono;

class ScoreServerBoardCache : public ::testing::Test {
  protected:
    // A full board of three places with times 10, 20, 30.
    std::vector<ScoreEntry> load() {
        ++loads_;
        return {{"a", 10, 100001}, {"b", 20, 100002}, {"c", 30, 100003}};
    }
    BoardCache::Board get() {
        return cache_.get(1, [this] { return load(); });
    }

    steady_clock::time_point now_{};
    int loads_ = 0;
    BoardCache cache_{milliseconds(1000), 3, [this] { return now_; }};
};

TEST_F(ScoreServerBoardCache, ServesTheSameBoardWithinItsTime) {
    get();
    // At 999 ms the board is still kept; one more makes its age exactly 1000, which already counts
    // as expired.
    now_ += milliseconds(999);
    get();
    EXPECT_EQ(loads_, 1);
    now_ += milliseconds(1);
    get();
    EXPECT_EQ(loads_, 2);
}

TEST_F(ScoreServerBoardCache, ResultsBelowTheLastPlaceKeepTheBoard) {
    get();
    cache_.noteResult(1, 30);  // an equal time ranks after the last place
    cache_.noteResult(1, 45);
    cache_.noteResult(2, 5);  // another board
    get();
    EXPECT_EQ(loads_, 1);
    cache_.noteResult(1, 29.5);
    get();
    EXPECT_EQ(loads_, 2);
}

TEST_F(ScoreServerBoardCache, ABoardNotYetFullIsDroppedByAnyResult) {
    // Five places but only three entries, so even a time of 999 would earn fourth place.
    BoardCache small(milliseconds(1000), 5, [this] { return now_; });
    small.get(1, [this] { return load(); });
    small.noteResult(1, 999);
    small.get(1, [this] { return load(); });
    EXPECT_EQ(loads_, 2);
}

TEST_F(ScoreServerBoardCache, ALoadThatRacedAWriteIsNotKept) {
    // The note comes from inside the loader, so get() must not hold a lock that noteResult() needs
    // while it loads.
    cache_.get(1, [this] {
        cache_.noteResult(1, 1);  // arrives while the board is read
        return load();
    });
    get();
    EXPECT_EQ(loads_, 2);
}

}  // namespace
}  // namespace kemet::scores
