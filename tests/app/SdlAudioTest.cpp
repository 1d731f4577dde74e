// The SDL_mixer backend on SDL's dummy driver.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#include "engine/services/NullAudio.h"
#include "engine/services/Wav.h"

namespace engine {
namespace {

// A clip whose samples differ from frame to frame and from channel to channel, so a swapped byte
// order or channel shows up in comparisons.
AudioClip MakeClip(std::string name, int frames, int sampleRate = 1000, int channels = 1) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    for (int f = 0; f < frames; ++f) {
        // The channel loop is the inner one, so samples are interleaved by frame: with two
        // channels the first values are -300, -1300, -43, -1043. From frame 129 on the value
        // passes 32767 and the cast wraps it to a negative one, so long clips keep varying.
        for (int c = 0; c < channels; ++c)
            clip.samples.push_back(static_cast<int16_t>(f * 257 - c * 1000 - 300));
    }
    return clip;
}

// Bytes the allocator has handed out and not taken back, small blocks and mapped ones.
size_t HeapInUse() {
    // The sum is needed because glibc maps large blocks separately and counts them in hblkhd, not
    // in uordblks. A converted clip of several hundred kilobytes could be missed with either
    // number alone.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Rounds instead of truncating, so a length such as 0.2 s at 8000 Hz gives 1600 frames even if the
// product falls a hair short. A length of 0 gives a clip without samples, which the silent-clip
// test relies on.
AudioClipPtr Clip(std::string name, double seconds, int sampleRate = 1000, int channels = 1) {
    return std::make_shared<const AudioClip>(
        MakeClip(std::move(name), static_cast<int>(std::lround(seconds * sampleRate)), sampleRate, channels));
}

// ---------------------------------------------------------------------------------------------------
// Clips and volumes

// ---------------------------------------------------------------------------------------------------
// SDL_mixer backend, on SDL's dummy driver (no sound card needed; CI runs it this way)

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any test opens the device, since SDL reads the variable when its audio
        // starts. The log is emptied so that the counts and the "no Warning" checks speak of one
        // test only.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::Clear();
    }
    // Runs even when a failed ASSERT leaves a test early, so the bad driver name set by the
    // fallback test cannot reach the next one.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioTest, PlaysOneShotsAndPausableMusicOnTheDummyDriver) {
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    EXPECT_TRUE(Log::Contains("Audio device open: 44100 Hz, 2 channels, driver dummy"));
    // Tried while `audio` is alive: the second open must fail with its own message and leave the
    // first device working, as the rest of the test shows.
    EXPECT_FALSE(SdlAudio::Open(&error)) << "the mixer is one per process";
    EXPECT_EQ(error, "the audio device is already open");

    // Long enough that it cannot end while the test runs; the dummy driver plays in real time.
    auto horn = Clip("horn", 10.0, 8000, 1);
    // Half a second, so it needs the loop set below to go on sounding. Its rate and channel count
    // differ from the horn's, and neither clip matches the device's 44100 Hz stereo.
    auto theme = Clip("theme", 0.5, 22050, 2);

    AudioChannel& effects = audio->effects();
    effects.SetVolume(0.5f);
    effects.PlayOneShot(horn);
    effects.PlayOneShot(horn);
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_EQ(audio->cachedClipCount(), 1u) << "a clip is converted once";

    AudioChannel& music = audio->music();
    music.SetClip(theme);
    music.SetLoop(true);
    music.SetVolume(7.0f);
    // The volume is held to at most 1, so 7 reads back as 1.
    EXPECT_EQ(music.volume(), 1.0f);
    music.Play();
    EXPECT_EQ(audio->cachedClipCount(), 2u);
    EXPECT_TRUE(music.isPlaying());
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(effects.isPlaying()) << "pausing the music leaves the effects alone";
    // A one-shot played on a paused channel must not wake it; the channel reports playing again
    // only after UnPause.
    music.PlayOneShot(horn);
    EXPECT_FALSE(music.isPlaying()) << "a one-shot joins the pause";
    music.UnPause();
    EXPECT_TRUE(music.isPlaying());

    effects.Stop();
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());

    // Shut down, then the mixer can be opened again.
    audio.reset();
    // The reset has to come first: the right side of an assignment runs while `audio` still holds
    // its old device, and a second open would be refused.
    audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    audio->effects().PlayOneShot(horn);
    EXPECT_TRUE(audio->effects().isPlaying());
    EXPECT_FALSE(Log::Contains("Warning"));
}

TEST_F(SdlAudioTest, MoreOneShotsThanVoicesReplaceTheOldest) {
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    auto horn = Clip("horn", 10.0, 8000);
    SdlAudioChannel& effects = audio->effects();
    for (int i = 0; i < 3; ++i)
        effects.PlayOneShot(horn);
    EXPECT_EQ(effects.voicesInUse(), 3);
    // The three horns above still sound, as each lasts ten seconds, so this asks for seven voices
    // more than there are. The count has to stop at the limit without a warning.
    for (int i = 0; i < SdlAudio::kEffectVoices + 4; ++i)
        effects.PlayOneShot(horn);
    EXPECT_EQ(effects.voicesInUse(), SdlAudio::kEffectVoices);
    EXPECT_FALSE(Log::Contains("Warning"));
    EXPECT_EQ(audio->music().voicesInUse(), 0) << "one-shots never take the music's voices";

    // The music has one voice for one-shots of its own, beside the looping clip.
    SdlAudioChannel& music = audio->music();
    music.SetClip(horn);
    music.SetLoop(true);
    music.Play();
    music.PlayOneShot(horn);
    music.PlayOneShot(horn);
    // Three requests come to two voices: the looping clip keeps its own, and the second one-shot
    // takes over the voice of the first.
    EXPECT_EQ(music.voicesInUse(), 2);
    EXPECT_EQ(effects.voicesInUse(), SdlAudio::kEffectVoices);
    music.Stop();
    effects.Stop();
    EXPECT_EQ(music.voicesInUse() + effects.voicesInUse(), 0);
}

TEST_F(SdlAudioTest, AFreedClipIsConvertedAfresh) {
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    auto first = Clip("first", 0.2, 8000);
    audio->effects().PlayOneShot(first);
    // Gives up the test's only reference. A cache entry that outlived its clip would make the
    // count below 2.
    first.reset();
    auto second = Clip("second", 0.2, 8000);
    audio->effects().PlayOneShot(second);
    EXPECT_EQ(audio->cachedClipCount(), 1u) << "the freed clip's chunk was dropped";
}

// A clip at the device's rate is laid out for it once, at its own size: no conversion buffer four
// times the clip's stays behind (the themes are half a minute each). The heap tells.
TEST_F(SdlAudioTest, AClipAtTheDeviceRateTakesItsSizeInTheDeviceLayout) {
    // The device is a local of the loop body, so it closes at the end of each pass and the next
    // open is allowed.
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::string error;
        std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
        ASSERT_TRUE(audio) << error;
        auto clip = Clip("horn", 4.0, SdlAudio::kFrequency, channels);
        // Four seconds of 16-bit stereo: 4 * 44100 * 2 * 2 = 705600 bytes. The mono clip is
        // expected to take as much, because the device layout has two channels.
        const size_t stereoBytes = 4u * SdlAudio::kFrequency * 2 * sizeof(int16_t);
        // Measured after the clip is built, so its own samples are not counted in the growth.
        const size_t before = HeapInUse();
        audio->effects().PlayOneShot(clip);
        const size_t grown = HeapInUse() - before;
        EXPECT_TRUE(audio->effects().isPlaying());
        EXPECT_EQ(audio->cachedBytes(), stereoBytes);
        // A quarter on top leaves room for bookkeeping, 882000 bytes in all, while a leftover
        // buffer several times the clip's size would break the bound.
        EXPECT_LT(grown, stereoBytes + stereoBytes / 4);
    }
    EXPECT_FALSE(Log::Contains("Warning"));
}

TEST_F(SdlAudioTest, TheMusicLetsGoOfAClipItLeftUnlessAVoiceStillPlaysIt) {
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    auto menu = Clip("menuTheme", 10.0, SdlAudio::kFrequency);
    auto game = Clip("gameTheme", 10.0, SdlAudio::kFrequency);
    AudioChannel& music = audio->music();
    music.SetClip(menu);
    music.Play();
    // The menu theme has most of its ten seconds left here, so its entry goes because the channel
    // changed clips, not because the sound ended.
    music.SetClip(game);
    music.Play();
    EXPECT_EQ(audio->cachedClipCount(), 1u) << "the menu's theme was let go";
    EXPECT_TRUE(music.isPlaying());

    // Puts the game theme on an effects voice as well, so the music's change of clip must not free
    // samples that voice is still reading.
    audio->effects().PlayOneShot(game);
    music.SetClip(menu);
    music.Play();
    EXPECT_EQ(audio->cachedClipCount(), 2u) << "the game's theme still sounds as a one-shot";
    EXPECT_TRUE(audio->effects().isPlaying());
}

TEST_F(SdlAudioTest, UnplayableAndEmptyClipsStaySilent) {
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    AudioClip broken = MakeClip("broken", 3, 1000, 3);
    auto brokenClip = std::make_shared<const AudioClip>(broken);
    audio->effects().PlayOneShot(brokenClip);
    // Played twice on purpose: the unsupported channel count is warned about once per clip, not
    // once per play.
    audio->effects().PlayOneShot(brokenClip);
    audio->music().SetClip(Clip("nothing", 0.0));
    audio->music().SetLoop(true);
    audio->music().Play();
    audio->effects().PlayOneShot(nullptr);
    EXPECT_FALSE(audio->effects().isPlaying());
    EXPECT_FALSE(audio->music().isPlaying());
    EXPECT_EQ(Log::Count("Warning: Audio clip 'broken' cannot be played: unsupported channel count 3"), 1u);
}

TEST_F(SdlAudioTest, WithoutADeviceTheFactoryFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "kemet-no-such-driver", 1);
    std::unique_ptr<IAudioDevice> audio = CreateSdlAudio();
    ASSERT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
    EXPECT_EQ(Log::Count("No sound, audio device unavailable: "), 1u);
    // The failed open is the only thing logged, so a machine without sound gets one line and no
    // more.
    EXPECT_EQ(Log::Lines().size(), 1u);
    audio->music().SetClip(Clip("theme", 1.0));
    audio->music().Play();
    // The silent device still keeps the playing state, so code that asks isPlaying behaves as it
    // does with sound.
    EXPECT_TRUE(audio->music().isPlaying());

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Works although the earlier attempt failed, so a failed open leaves nothing behind that would
    // block a later one.
    audio = CreateSdlAudio();
    EXPECT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr);
}

}  // namespace
}  // namespace engine
