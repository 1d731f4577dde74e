/*
 * Decides per client address whether another upload may pass. Buckets are refilled on demand from
 * the time since their last use, so no timer is needed.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace kemet::scores {

namespace {

// Past this many addresses, buckets that have refilled are dropped: they hold no state worth keeping.
constexpr std::size_t kMaxTracked = 50000;

}  // namespace

RateLimiter::RateLimiter(double perSecond, double burst, Now now)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), now_(std::move(now)) {}

bool RateLimiter::allow(const std::string& address) {
    if (perSecond_ <= 0) return true;
    const auto now = now_();
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxTracked) forgetFullBuckets(now);
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // The clock is read before the lock, so a waiting thread may bring an older time; the
        // clamp stops that from removing tokens. At rate 1, half a second adds 0.5.
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetFullBuckets(std::chrono::steady_clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        // A full bucket equals the fresh one allow would create, so dropping it changes no
        // decision.
        return entry.second.tokens + elapsed * perSecond_ >= burst_;
    });
}

}  // namespace kemet::scores
