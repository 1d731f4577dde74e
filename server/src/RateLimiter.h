#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kemet::scores {

// A token bucket per client address: `burst` uploads at once, refilled at `perSecond`.
// A rate of 0 or less lets everything through (for load runs).
class RateLimiter {
  public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    RateLimiter(double perSecond, double burst, Now now);

    bool allow(const std::string& address);

  private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };

    void forgetFullBuckets(std::chrono::steady_clock::time_point now);

    double perSecond_;
    double burst_;
    Now now_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace kemet::scores
