#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded 16-bit PCM sound. Clips are shared and never change once loaded, so backends may cache
// whatever they derive from one by its address.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved, channels values per frame

    // 0 for a clip that cannot be played (see ValidateClip).
    double LengthSeconds() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// True when the clip can be played and written as WAV: mono or stereo, a positive sample rate, whole
// frames, and small enough for a RIFF file. Otherwise false and *error (if given) says why.
bool ValidateClip(const AudioClip& clip, std::string* error = nullptr);

// Volumes are linear gains in 0..1; anything else (NaN included) is pulled into that range.
float ClampVolume(float volume);

// One source of sound, what the game calls an audio source. It has a main clip started with Play and
// any number of fire-and-forget one-shots; pausing, stopping and the volume act on all of them.
class AudioChannel {
  public:
    virtual ~AudioChannel();

    // Plays the clip once over whatever already sounds. A null or unplayable clip is ignored.
    virtual void PlayOneShot(const AudioClipPtr& clip) = 0;

    // Changing the clip stops the old one if it was playing; setting the same clip again does nothing.
    virtual void SetClip(const AudioClipPtr& clip) = 0;
    virtual AudioClipPtr clip() const = 0;

    // Read when Play starts the clip, so a change shows from the next Play on.
    virtual void SetLoop(bool loop) = 0;
    virtual bool loop() const = 0;

    // Starts the clip from its beginning and lifts a pause. Without a clip it does nothing.
    virtual void Play() = 0;
    // Pause holds everything that sounds; it does nothing when nothing sounds. UnPause goes on from there.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // Silences the clip and every one-shot, and lifts a pause.
    virtual void Stop() = 0;

    // True while the clip or a one-shot sounds; false while paused.
    virtual bool isPlaying() const = 0;

    virtual void SetVolume(float volume) = 0;  // clamped to 0..1
    virtual float volume() const = 0;
};

// The game's two sources: effects for one-shots over each other, music for one looping clip.
class IAudioDevice {
  public:
    virtual ~IAudioDevice();

    virtual AudioChannel& effects() = 0;
    virtual AudioChannel& music() = 0;
};

}  // namespace engine
