/*
 * Decides whether a clip can be played and saved as WAV, and derives its length only once it has
 * passed that check. Volumes are forced into range separately, with no shared state.
 */
#include "engine/services/Audio.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// A RIFF size field is 32 bits and also counts the 36 header bytes before the samples.
constexpr uint64_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - 36;

}  // namespace

double AudioClip::LengthSeconds() const {
    // Validation comes first because it rules out a zero channel count or sample rate as divisor.
    // 88200 stereo samples at 44100 Hz are 44100 frames, so 1.0 second.
    if (!ValidateClip(*this)) return 0.0;
    return static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
}

bool ValidateClip(const AudioClip& clip, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // Checked before the frame test below, which takes a remainder by the channel count.
    if (clip.channels != 1 && clip.channels != 2) {
        return fail("unsupported channel count " + std::to_string(clip.channels) + " (only mono and stereo)");
    }
    if (clip.sampleRate <= 0)
        return fail("sample rate must be positive, got " + std::to_string(clip.sampleRate));
    // The header stores bytes per second in 32 bits.
    if (static_cast<uint64_t>(clip.sampleRate) * clip.channels * 2 > std::numeric_limits<uint32_t>::max()) {
        return fail("sample rate " + std::to_string(clip.sampleRate) + " too high");
    }
    if (clip.samples.size() % static_cast<size_t>(clip.channels) != 0) {
        return fail(std::to_string(clip.samples.size()) + " samples do not make whole frames of " +
                    std::to_string(clip.channels) + " channels");
    }
    // Two bytes per sample: 2147483629 samples still fit, one more does not.
    if (static_cast<uint64_t>(clip.samples.size()) * 2 > kMaxDataBytes)
        return fail("too long for a WAV file");
    return true;
}

float ClampVolume(float volume) {
    // NaN fails both comparisons below and would be returned unchanged.
    if (std::isnan(volume)) return 0.0f;
    if (volume < 0.0f) return 0.0f;
    if (volume > 1.0f) return 1.0f;
    return volume;
}

AudioChannel::~AudioChannel() = default;

IAudioDevice::~IAudioDevice() = default;

}  // namespace engine
