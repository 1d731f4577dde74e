#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio;

// A group of SDL_mixer channels: one for the main clip and a tagged group for one-shots. When every
// one-shot channel is busy the oldest one-shot makes room.
class SdlAudioChannel final : public AudioChannel {
  public:
    SdlAudioChannel(SdlAudio& device, std::string name, int mainVoice, int firstOneShot, int oneShotCount,
                    int groupTag);

    void PlayOneShot(const AudioClipPtr& clip) override;
    void SetClip(const AudioClipPtr& clip) override;
    AudioClipPtr clip() const override { return clip_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }
    void Play() override;
    void Pause() override;
    void UnPause() override;
    void Stop() override;
    bool isPlaying() const override;
    void SetVolume(float volume) override;
    float volume() const override { return volume_; }

    // Mixer channels of this source that hold a sound, paused ones included.
    int voicesInUse() const;

  private:
    bool Sounding() const;
    void ApplyVolume() const;

    SdlAudio& device_;
    std::string name_;
    int mainVoice_;
    int firstOneShot_;
    int oneShotCount_;
    int groupTag_;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool paused_ = false;
    float volume_ = 1.0f;
};

// SDL_mixer output at 44100 Hz stereo. Only one can be open at a time (the mixer is process-wide).
// Mixer channel 0 holds the music, 1 a one-shot over the music, 2 the effects clip and the rest the
// effect one-shots.
class SdlAudio final : public IAudioDevice {
  public:
    static constexpr int kFrequency = 44100;
    static constexpr int kEffectVoices = 16;

    // Null when the device cannot be opened; *error (if given) says why.
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr);

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    SdlAudioChannel& effects() override { return effects_; }
    SdlAudioChannel& music() override { return music_; }

    // Clips converted to the device's format and still kept, and the bytes their samples take.
    std::size_t cachedClipCount() const { return chunks_.size(); }
    std::size_t cachedBytes() const;

  private:
    friend class SdlAudioChannel;

    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;    // null for an empty clip, or one that failed (logged once)
        std::vector<int16_t> samples;  // the chunk's own samples, when it was made here
    };

    SdlAudio();
    // The clip in the device's format, converted on first use. Null for a clip that cannot sound.
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    // A clip at the device's rate, laid out for the device here: exactly its size, where the mixer's
    // own conversion keeps a buffer four times the clip's. Null when the rate differs.
    Mix_Chunk* DeviceChunk(const AudioClip& clip, std::vector<int16_t>& samples) const;
    // DeviceChunk, else the mixer's conversion of the clip as a WAV; null (logged) when neither works.
    Mix_Chunk* ConvertedChunk(const AudioClip& clip, std::vector<int16_t>& samples) const;
    // Drops the clip's chunk unless a voice still holds it (a theme the music channel left).
    void Release(const AudioClip* clip);
    void DropExpiredChunks();

    int frequency_ = kFrequency;
    int channels_ = 2;
    bool nativeSamples_ = true;  // the device takes 16-bit samples in this machine's byte order
    std::map<const AudioClip*, CachedChunk> chunks_;
    SdlAudioChannel music_;
    SdlAudioChannel effects_;
};

// The SDL device, or a silent NullAudio (after one log line) when there is no sound to be had.
std::unique_ptr<IAudioDevice> CreateSdlAudio();

}  // namespace engine
