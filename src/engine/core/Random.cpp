#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the all-zero state xoshiro cannot leave is
    // impossible here.
    for (uint64_t& word : state_)
        word = SplitMix64(seed);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

uint64_t Random::Below(uint64_t bound) {
    if (bound == 0) return 0;
    // Values under 2^64 mod bound would make the low results more likely; draw again for those.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 (not 2^24) lets 1 itself come up.
    constexpr uint64_t kMax = (uint64_t{1} << 24) - 1;
    return static_cast<float>(Next() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return a;
    const float t = Value();
    // In double so the result is exact before the one rounding to float; the clamp keeps that rounding
    // from stepping past an end.
    const double r = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    return std::clamp(static_cast<float>(r), std::min(a, b), std::max(a, b));
}

}  // namespace engine
