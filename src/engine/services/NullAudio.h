#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// One thing a NullAudio channel did. channel is "effects" or "music"; action is one of "oneshot",
// "play", "pause", "unpause", "stop", "volume"; clip names the clip involved (the one-shot, or the
// channel's clip, empty without one); volume is the channel's volume after the action.
struct AudioEvent {
    std::string channel;
    std::string action;
    std::string clip;
    float volume = 1.0f;

    bool operator==(const AudioEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

class NullAudio;

// A channel that keeps time only when told to (NullAudio::Advance), so tests decide when clips end.
// Calls that change nothing (Pause with nothing sounding, UnPause when not paused, Stop when silent,
// Play without a clip) leave no event.
class NullAudioChannel final : public AudioChannel {
  public:
    NullAudioChannel(NullAudio& device, std::string name);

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

    bool isPaused() const { return paused_; }
    // Seconds into the main clip while it sounds, 0 otherwise.
    double position() const { return mainActive_ ? position_ : 0.0; }
    // One-shots that have not run out yet.
    int oneShotsSounding() const { return static_cast<int>(oneShotsLeft_.size()); }

    void Advance(double seconds);

  private:
    bool Sounding() const { return mainActive_ || !oneShotsLeft_.empty(); }
    void Record(const std::string& action, const std::string& clipName);
    std::string ClipName() const { return clip_ ? clip_->name : std::string(); }

    NullAudio& device_;
    std::string name_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool paused_ = false;
    bool mainActive_ = false;
    bool mainLooping_ = false;  // the loop flag as it was when Play started the clip
    double position_ = 0.0;
    std::vector<double> oneShotsLeft_;  // seconds each one-shot still has to sound
};

// The audio device for tests and for machines without sound: silent, and it keeps a list of what the
// game asked of it.
class NullAudio final : public IAudioDevice {
  public:
    NullAudio();
    NullAudio(const NullAudio&) = delete;
    NullAudio& operator=(const NullAudio&) = delete;

    NullAudioChannel& effects() override { return effects_; }
    NullAudioChannel& music() override { return music_; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    // Lets time pass for both channels (paused ones stand still): one-shots and unlooped clips that
    // reach their end stop sounding, looped clips wrap around. Negative times count as zero.
    void Advance(double seconds);

  private:
    friend class NullAudioChannel;

    std::vector<AudioEvent> events_;
    NullAudioChannel effects_;
    NullAudioChannel music_;
};

}  // namespace engine
