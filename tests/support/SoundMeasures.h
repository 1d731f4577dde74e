#pragma once
// Measures of rendered sound for the synthesiser tests: peak, RMS and mean level, decibels, and whether
// a loop's seam is as smooth as the rest of the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/services/Audio.h"

namespace engine::testsupport {

struct Levels {
    double peak = 0;  // of full scale
    double rms = 0;
    double mean = 0;
};

inline Levels Measure(const AudioClip& clip) {
    Levels l;
    if (clip.samples.empty()) return l;
    double sum = 0, sq = 0;
    for (int16_t s : clip.samples) {
        l.peak = std::max(l.peak, std::abs(static_cast<double>(s)) / 32768.0);
        sum += s;
        sq += static_cast<double>(s) * s;
    }
    const double n = static_cast<double>(clip.samples.size());
    l.mean = sum / n / 32768.0;
    l.rms = std::sqrt(sq / n) / 32768.0;
    return l;
}

inline double Db(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

inline double Percentile(std::vector<double> values, double p) {
    auto nth = values.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

// Whether the jump from the last sample back to the first is one the clip makes anywhere else: the step
// and the change of slope across the seam stay within what 99.9% of the clip's own samples show.
inline ::testing::AssertionResult LoopsSmoothly(const std::vector<int16_t>& s) {
    const std::size_t n = s.size();
    if (n < 8) return ::testing::AssertionFailure() << "too short to loop";
    auto at = [&](long i) {
        return static_cast<double>(s[static_cast<std::size_t>((i % static_cast<long>(n) + n) % n)]);
    };
    std::vector<double> steps, bends;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::fabs(at(i + 1) - at(i)));
        bends.push_back(std::fabs(at(i + 2) - 2 * at(i + 1) + at(i)));
    }
    const double stepLimit = Percentile(steps, 0.999) + 1;
    const double bendLimit = Percentile(bends, 0.999) + 1;
    const long last = static_cast<long>(n) - 1;
    const double step = std::fabs(at(0) - at(last));
    const double bend =
        std::max(std::fabs(at(0) - 2 * at(last) + at(last - 1)), std::fabs(at(1) - 2 * at(0) + at(last)));
    if (step > stepLimit)
        return ::testing::AssertionFailure()
               << "the seam jumps by " << step << " (the clip's steps stay under " << stepLimit << ")";
    if (bend > bendLimit)
        return ::testing::AssertionFailure()
               << "the slope breaks by " << bend << " at the seam (elsewhere under " << bendLimit << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::testsupport
