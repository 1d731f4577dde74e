#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Audio.h"

namespace engine {

// Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo, at any sample rate. Chunks other than "fmt "
// and "data" are skipped. On a truncated or unsupported file it returns nothing and, if error is given,
// says what is wrong.
std::optional<AudioClip> ReadWav(std::string_view bytes, std::string name, std::string* error = nullptr);

// The canonical 44-byte-header WAV of the clip. Throws std::invalid_argument for a clip that
// ValidateClip rejects.
std::string WriteWav(const AudioClip& clip);

}  // namespace engine
