#pragma once
// Made-up audio clips for the audio tests.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/services/Audio.h"

namespace engine::testsupport {

// A clip whose samples differ from frame to frame and from channel to channel, so a swapped byte
// order or channel shows up in comparisons.
inline AudioClip MakeClip(std::string name, int frames, int sampleRate = 1000, int channels = 1) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            clip.samples.push_back(static_cast<int16_t>(f * 257 - c * 1000 - 300));
    }
    return clip;
}

}  // namespace engine::testsupport
