#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/services/NullAudio.h"
#include "engine/services/Wav.h"

namespace engine {

namespace {

constexpr int kMusicVoice = 0;
constexpr int kMusicOneShot = 1;
constexpr int kEffectsVoice = 2;
constexpr int kFirstEffectOneShot = 3;
constexpr int kMixerChannels = kFirstEffectOneShot + SdlAudio::kEffectVoices;
constexpr int kMusicGroup = 1;
constexpr int kEffectsGroup = 2;
// About 23 ms at 44100 Hz: short enough for button clicks to feel immediate.
constexpr int kChunkFrames = 1024;

// The mixer is one per process; a second SdlAudio would close it under the first.
bool deviceOpen = false;

// A valid clip without samples has nothing to hand to the mixer but still counts as played.
bool IsEmptyClip(const AudioClip& clip) {
    return ValidateClip(clip) && clip.samples.empty();
}

}  // namespace

SdlAudioChannel::SdlAudioChannel(SdlAudio& device, std::string name, int mainVoice, int firstOneShot,
                                 int oneShotCount, int groupTag)
    : device_(device),
      name_(std::move(name)),
      mainVoice_(mainVoice),
      firstOneShot_(firstOneShot),
      oneShotCount_(oneShotCount),
      groupTag_(groupTag) {
    Mix_GroupChannels(firstOneShot_, firstOneShot_ + oneShotCount_ - 1, groupTag_);
    ApplyVolume();
}

bool SdlAudioChannel::Sounding() const {
    // Mix_Playing also counts paused channels, which is what Pause and Stop need.
    return Mix_Playing(mainVoice_) != 0 || Mix_GroupNewer(groupTag_) != -1;
}

int SdlAudioChannel::voicesInUse() const {
    int voices = Mix_Playing(mainVoice_) != 0 ? 1 : 0;
    for (int i = 0; i < oneShotCount_; ++i)
        voices += Mix_Playing(firstOneShot_ + i) != 0 ? 1 : 0;
    return voices;
}

void SdlAudioChannel::ApplyVolume() const {
    const int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
    Mix_Volume(mainVoice_, level);
    for (int i = 0; i < oneShotCount_; ++i)
        Mix_Volume(firstOneShot_ + i, level);
}

void SdlAudioChannel::PlayOneShot(const AudioClipPtr& clip) {
    Mix_Chunk* chunk = device_.ChunkFor(clip);
    if (!chunk) return;
    int voice = Mix_GroupAvailable(groupTag_);
    if (voice == -1) {
        voice = Mix_GroupOldest(groupTag_);
        if (voice == -1) return;
        Mix_HaltChannel(voice);
    }
    if (Mix_PlayChannel(voice, chunk, 0) == -1) {
        Log::Warning("Audio clip '" + clip->name + "' not played on " + name_ + ": " + Mix_GetError());
        return;
    }
    if (paused_) Mix_Pause(voice);
}

void SdlAudioChannel::SetClip(const AudioClipPtr& clip) {
    if (clip == clip_) return;
    Mix_HaltChannel(mainVoice_);
    const AudioClipPtr old = clip_;
    clip_ = clip;
    // The menu's theme need not stay converted through a level, nor the level's in the menu.
    if (old) device_.Release(old.get());
    if (!Sounding()) paused_ = false;
}

void SdlAudioChannel::Play() {
    if (!clip_) return;
    const bool empty = IsEmptyClip(*clip_);
    Mix_Chunk* chunk = empty ? nullptr : device_.ChunkFor(clip_);
    if (!empty && !chunk) return;  // ChunkFor has said why
    // Halt before lifting the pause so the old clip is not heard resuming for a moment.
    Mix_HaltChannel(mainVoice_);
    UnPause();
    if (empty) return;
    if (Mix_PlayChannel(mainVoice_, chunk, loop_ ? -1 : 0) == -1) {
        Log::Warning("Audio clip '" + clip_->name + "' not played on " + name_ + ": " + Mix_GetError());
    }
}

void SdlAudioChannel::Pause() {
    if (paused_ || !Sounding()) return;
    paused_ = true;
    Mix_Pause(mainVoice_);
    for (int i = 0; i < oneShotCount_; ++i)
        Mix_Pause(firstOneShot_ + i);
}

void SdlAudioChannel::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Mix_Resume(mainVoice_);
    for (int i = 0; i < oneShotCount_; ++i)
        Mix_Resume(firstOneShot_ + i);
}

void SdlAudioChannel::Stop() {
    // Halting also clears the mixer's pause on those channels.
    Mix_HaltChannel(mainVoice_);
    Mix_HaltGroup(groupTag_);
    paused_ = false;
}

bool SdlAudioChannel::isPlaying() const {
    // Asks the mixer rather than paused_, so a pause that never reached it shows.
    auto audible = [](int voice) { return Mix_Playing(voice) != 0 && Mix_Paused(voice) == 0; };
    if (audible(mainVoice_)) return true;
    for (int i = 0; i < oneShotCount_; ++i) {
        if (audible(firstOneShot_ + i)) return true;
    }
    return false;
}

void SdlAudioChannel::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    ApplyVolume();
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<SdlAudio> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (deviceOpen) return fail("the audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        std::string message = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(message));
    }
    if (Mix_AllocateChannels(kMixerChannels) != kMixerChannels) {
        std::string message = std::string("SDL_mixer channels: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(message));
    }
    deviceOpen = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Info("Audio device open: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " channels, driver " + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown"));
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::SdlAudio()
    : music_(*this, "music", kMusicVoice, kMusicOneShot, 1, kMusicGroup),
      effects_(*this, "effects", kEffectsVoice, kFirstEffectOneShot, kEffectVoices, kEffectsGroup) {
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency_, &format, &channels_) == 0) frequency_ = 0;  // never matches a clip
    nativeSamples_ = format == AUDIO_S16SYS;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [address, cached] : chunks_) {
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void SdlAudio::DropExpiredChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // Freeing a chunk halts any channel still playing it.
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

std::size_t SdlAudio::cachedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [address, cached] : chunks_)
        if (cached.chunk) bytes += cached.chunk->alen;
    return bytes;
}

Mix_Chunk* SdlAudio::DeviceChunk(const AudioClip& clip, std::vector<int16_t>& samples) const {
    if (clip.sampleRate != frequency_ || !nativeSamples_ || (channels_ != 1 && channels_ != 2))
        return nullptr;
    const size_t frames = clip.samples.size() / static_cast<size_t>(clip.channels);
    if (frames * static_cast<size_t>(channels_) * sizeof(int16_t) > UINT32_MAX) return nullptr;
    samples.resize(frames * static_cast<size_t>(channels_));
    const int16_t* in = clip.samples.data();
    for (size_t f = 0; f < frames; ++f) {
        const int left = in[f * clip.channels], right = in[f * clip.channels + (clip.channels - 1)];
        if (channels_ == 2) {
            samples[2 * f] = static_cast<int16_t>(left);
            samples[2 * f + 1] = static_cast<int16_t>(right);
        } else {
            samples[f] = static_cast<int16_t>((left + right) / 2);
        }
    }
    // The mixer plays these samples where they are; the chunk is freed before them.
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                             static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

Mix_Chunk* SdlAudio::ConvertedChunk(const AudioClip& clip, std::vector<int16_t>& samples) const {
    if (Mix_Chunk* chunk = DeviceChunk(clip, samples)) return chunk;
    // The mixer converts a WAV to the device's rate and layout on load, so hand it one.
    const std::string wav = WriteWav(clip);
    if (wav.size() > static_cast<size_t>(INT_MAX)) {
        Log::Warning("Audio clip '" + clip.name + "' cannot be played: too long");
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) Log::Warning("Audio clip '" + clip.name + "' cannot be played: " + Mix_GetError());
    return chunk;
}

void SdlAudio::Release(const AudioClip* clip) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return;
    if (it->second.chunk)
        for (int voice = 0; voice < kMixerChannels; ++voice)
            if (Mix_Playing(voice) != 0 && Mix_GetChunk(voice) == it->second.chunk) return;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClipPtr& clip) {
    if (!clip) return nullptr;
    auto found = chunks_.find(clip.get());
    // An expired entry at this address belonged to a clip since freed; its memory now holds this one.
    if (found != chunks_.end() && !found->second.clip.expired()) return found->second.chunk;
    DropExpiredChunks();

    CachedChunk cached{clip, nullptr, {}};
    std::string problem;
    if (!ValidateClip(*clip, &problem))
        Log::Warning("Audio clip '" + clip->name + "' cannot be played: " + problem);
    else if (!clip->samples.empty())
        cached.chunk = ConvertedChunk(*clip, cached.samples);
    Mix_Chunk* chunk = cached.chunk;
    // Moving the samples keeps them where the chunk points.
    chunks_.emplace(clip.get(), std::move(cached));
    return chunk;
}

std::unique_ptr<IAudioDevice> CreateSdlAudio() {
    std::string error;
    if (auto device = SdlAudio::Open(&error)) return device;
    Log::Warning("No sound, audio device unavailable: " + error);
    return std::make_unique<NullAudio>();
}

}  // namespace engine
