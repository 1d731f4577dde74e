/*
 * Simulates two audio channels without making a sound, turning calls into entries of one event
 * list owned by the device. A channel's state is the main clip's active flag and position plus the
 * remaining times of its one-shots, with a single pause flag covering both. Time moves only
 * through Advance, and a clip that runs out there ends without an event.
 */
#include "engine/services/NullAudio.h"

#include <cmath>
#include <ostream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The same clips that a real device refuses are refused here, so tests see the warning too.
bool Playable(const AudioClipPtr& clip, const std::string& channel) {
    if (!clip) return false;
    std::string problem;
    if (ValidateClip(*clip, &problem)) return true;
    Log::Warning("Audio clip '" + clip->name + "' not played on " + channel + ": " + problem);
    return false;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const AudioEvent& event) {
    return out << "{" << event.channel << ", " << event.action << ", '" << event.clip << "', " << event.volume
               << "}";
}

NullAudioChannel::NullAudioChannel(NullAudio& device, std::string name)
    : device_(device), name_(std::move(name)) {}

void NullAudioChannel::Record(const std::string& action, const std::string& clipName) {
    device_.events_.push_back(AudioEvent{name_, action, clipName, volume_});
}

void NullAudioChannel::PlayOneShot(const AudioClipPtr& clip) {
    if (!Playable(clip, name_)) return;
    // An empty clip is over before it starts; the call still happened.
    if (!clip->samples.empty()) oneShotsLeft_.push_back(clip->LengthSeconds());
    Record("oneshot", clip->name);
}

void NullAudioChannel::SetClip(const AudioClipPtr& clip) {
    if (clip == clip_) return;
    // Recorded before clip_ changes, so the event names the outgoing clip. One-shots are left
    // running.
    if (mainActive_) {
        mainActive_ = false;
        Record("stop", ClipName());
    }
    clip_ = clip;
    // With one-shots still held the pause stays; with nothing left to hold, a later UnPause must
    // not record an event.
    if (!Sounding()) paused_ = false;
}

void NullAudioChannel::Play() {
    if (!Playable(clip_, name_)) return;
    mainActive_ = !clip_->samples.empty();
    mainLooping_ = loop_;
    position_ = 0.0;
    // The flag is shared, so one-shots held by an earlier Pause run on as well.
    paused_ = false;
    Record("play", clip_->name);
}

void NullAudioChannel::Pause() {
    if (paused_ || !Sounding()) return;
    paused_ = true;
    Record("pause", ClipName());
}

void NullAudioChannel::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Record("unpause", ClipName());
}

void NullAudioChannel::Stop() {
    // Sounding ignores the pause flag, so a paused channel can be stopped too.
    if (!Sounding()) return;
    mainActive_ = false;
    position_ = 0.0;
    oneShotsLeft_.clear();
    paused_ = false;
    Record("stop", ClipName());
}

bool NullAudioChannel::isPlaying() const {
    return !paused_ && Sounding();
}

void NullAudioChannel::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    Record("volume", ClipName());
}

void NullAudioChannel::Advance(double seconds) {
    // The negated comparison also turns away NaN, which would otherwise spoil position_ and the
    // one-shot times.
    if (paused_ || !(seconds > 0.0)) return;
    for (double& left : oneShotsLeft_)
        left -= seconds;
    std::erase_if(oneShotsLeft_, [](double left) { return left <= 0.0; });
    if (!mainActive_) return;
    const double length = clip_->LengthSeconds();
    position_ += seconds;
    if (position_ < length) return;
    if (mainLooping_) {
        // Keeps the overshoot, even over several rounds: a 2 s clip at 1.5 s advanced by 5 s
        // reaches 6.5 and wraps to 0.5.
        position_ = std::fmod(position_, length);
    } else {
        mainActive_ = false;
        position_ = 0.0;
    }
}

NullAudio::NullAudio() : effects_(*this, "effects"), music_(*this, "music") {}

void NullAudio::Advance(double seconds) {
    effects_.Advance(seconds);
    music_.Advance(seconds);
}

}  // namespace engine
