#pragma once
// Pieces the synthesiser's parser and renderer share: the name hash that seeds a clip's noise and the
// small generator itself (its own, so a clip sounds the same on every platform).
#include <cstdint>
#include <string_view>

namespace engine::synth_detail {

inline uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (s == 0) s = 1;
        for (int i = 0; i < 4; ++i)
            Next();
    }
    uint64_t Next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
};

}  // namespace engine::synth_detail
