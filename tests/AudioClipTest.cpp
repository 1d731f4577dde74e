// Audio clips and volumes: the length in seconds counts frames, validation says what is wrong, and
// volumes are clamped to zero to one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Audio.h"
#include "support/AudioClips.h"

namespace engine {
namespace {

using testsupport::MakeClip;

TEST(AudioClipTest, LengthSecondsCountsFrames) {
    struct Case {
        const char* what;
        AudioClip clip;
        double seconds;
    };
    // Four stereo frames make 8 samples; dropping one leaves 7, which no number of whole frames
    // can hold.
    AudioClip unevenStereo = MakeClip("uneven", 4, 1000, 2);
    unevenStereo.samples.pop_back();
    AudioClip noRate = MakeClip("no rate", 10);
    // Dividing by this rate would give no usable length, so 0 seconds is expected instead.
    noRate.sampleRate = 0;
    const std::vector<Case> cases = {
        {"one second mono", MakeClip("a", 44100, 44100, 1), 1.0},
        {"stereo counts frames, not samples", MakeClip("b", 44100, 44100, 2), 1.0},
        {"half a second at 22050 Hz", MakeClip("c", 11025, 22050, 1), 0.5},
        {"empty", MakeClip("d", 0), 0.0},
        {"unplayable: three channels", MakeClip("e", 30, 1000, 3), 0.0},
        {"unplayable: half a stereo frame", unevenStereo, 0.0},
        {"unplayable: no sample rate", noRate, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.clip.LengthSeconds(), c.seconds) << c.what;
}

TEST(AudioClipTest, ValidateClipSaysWhatIsWrong) {
    struct Case {
        AudioClip clip;
        const char* error;  // empty for a valid clip
    };
    AudioClip unevenStereo = MakeClip("uneven", 3, 1000, 2);
    unevenStereo.samples.pop_back();
    AudioClip negativeRate = MakeClip("negative", 3);
    negativeRate.sampleRate = -8000;
    // Positive, so it gets past the check on the sign and has to be refused for its size.
    AudioClip hugeRate = MakeClip("huge", 3, std::numeric_limits<int>::max(), 2);
    const std::vector<Case> cases = {
        {MakeClip("mono", 3), ""},
        {MakeClip("stereo", 3, 48000, 2), ""},
        {MakeClip("empty", 0), ""},
        {MakeClip("silent channels", 3, 1000, 0), "unsupported channel count 0"},
        {MakeClip("surround", 3, 1000, 6), "unsupported channel count 6"},
        {negativeRate, "sample rate must be positive, got -8000"},
        {hugeRate, "too high"},
        {unevenStereo, "5 samples do not make whole frames of 2 channels"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool valid = ValidateClip(c.clip, &error);
        // An empty expected text means the clip must be accepted, so one table serves both
        // outcomes.
        EXPECT_EQ(valid, std::string(c.error).empty()) << c.clip.name;
        if (!valid) {
            // The expected text need only occur somewhere in the message, which is how the short
            // "too high" can stand for a longer sentence.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.clip.name << ": " << error;
        }
    }
}

TEST(AudioClipTest, ClampVolumeKeepsZeroToOne) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a clamp made only of "below 0" and "above 1" tests
    // would let it through; the table demands 0 for it. The infinities go to the nearer end, like
    // any other value out of range.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
        {1.5f, 1.0f}, {inf, 1.0f},    {-inf, 0.0f}, {std::nanf(""), 0.0f},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(ClampVolume(in), out) << in;
}

}  // namespace
}  // namespace engine
