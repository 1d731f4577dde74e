#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The game's one source of randomness. xoshiro256** seeded through splitmix64, with our own range
// mapping, so a seed gives the same sequence with every compiler and standard library (the std
// distributions are implementation-defined, which would break replays and seeded tests).
class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    // Uniform in [a, b); a when b <= a.
    int Range(int a, int b);
    // Uniform in [a, b], both ends included (the order of a and b does not matter).
    float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float Value();

    // Fisher-Yates: every order equally likely.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(Below(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    // Raw 64 random bits.
    uint64_t Next();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint64_t Below(uint64_t bound);

  private:
    uint64_t state_[4] = {};
};

}  // namespace engine
