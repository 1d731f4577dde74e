// The silent audio device the tests play through: pausing, looping, volumes, overlapping one-shots,
// independent channels, refused clips, and the events it records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/NullAudio.h"
#include "support/AudioClips.h"

namespace engine {
namespace {

using testsupport::MakeClip;

// Plays short made-up clips on a NullAudio device whose time moves only when a test calls Advance,
// so positions and endings are exact and nothing waits. A test acts on the music or the effects
// channel, advances the clock, and compares the channel's state with the list of events the device
// recorded. The fixture gives each test a new device and three clips of 2, 0.1 and 0.5 seconds,
// and the expected times follow from these lengths.
AudioClipPtr Clip(std::string name, double seconds, int sampleRate = 1000, int channels = 1) {
    return std::make_shared<const AudioClip>(
        MakeClip(std::move(name), static_cast<int>(std::lround(seconds * sampleRate)), sampleRate, channels));
}

class NullAudioTest : public ::testing::Test {
  protected:
    // The log outlives a single test, and one test below counts its warnings, so each starts with
    // an empty one.
    void SetUp() override { Log::Clear(); }

    NullAudio audio;
    AudioClipPtr theme = Clip("theme", 2.0);
    AudioClipPtr click = Clip("click", 0.1);
    AudioClipPtr chop = Clip("chop", 0.5);
};

TEST_F(NullAudioTest, MusicPausesAndResumes) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.SetLoop(true);
    EXPECT_FALSE(music.isPlaying());

    music.Play();
    EXPECT_TRUE(music.isPlaying());
    audio.Advance(0.5);
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.isPaused());
    audio.Advance(0.7);  // a paused clip stands still
    // Only the 0.5 s before the pause count; the 0.25 s after it then bring the position to 0.75.
    EXPECT_DOUBLE_EQ(music.position(), 0.5);

    music.UnPause();
    EXPECT_TRUE(music.isPlaying());
    audio.Advance(0.25);
    EXPECT_DOUBLE_EQ(music.position(), 0.75);

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(music.isPaused());

    // Setting the clip and the loop flag leaves no entry. Each entry carries the channel's volume,
    // 1 until it is changed.
    const std::vector<AudioEvent> expected = {
        {"music", "play", "theme", 1.0f},
        {"music", "pause", "theme", 1.0f},
        {"music", "unpause", "theme", 1.0f},
        {"music", "stop", "theme", 1.0f},
    };
    EXPECT_EQ(audio.events(), expected);
}

TEST_F(NullAudioTest, CallsThatChangeNothingLeaveNoEvent) {
    NullAudioChannel& music = audio.music();
    music.Play();  // no clip yet
    music.Pause();
    music.UnPause();
    music.Stop();
    EXPECT_TRUE(audio.events().empty());

    music.SetClip(theme);
    music.Play();
    music.UnPause();  // not paused
    music.Pause();
    music.Pause();  // already paused
    // Only Play and the first Pause changed something, so two of the four calls are recorded.
    EXPECT_EQ(audio.events().size(), 2u);
    EXPECT_EQ(audio.events().back().action, "pause");
}

TEST_F(NullAudioTest, PlayRestartsFromTheBeginningAndLiftsAPause) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.Play();
    audio.Advance(1.5);
    music.Pause();
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_DOUBLE_EQ(music.position(), 0.0);
    ASSERT_EQ(audio.events().size(), 3u);
    // Play on a paused channel is recorded as one play, with no unpause before it.
    EXPECT_EQ(audio.events()[2], (AudioEvent{"music", "play", "theme", 1.0f}));
}

TEST_F(NullAudioTest, LoopFlagDecidesWhetherTheClipEnds) {
    struct Case {
        bool loop;
        double advance;
        bool playing;
        double position;
    };
    // The clip lasts 2 s. Looping, 5.5 s is two full rounds and 1.5 s into the third; without the
    // loop, reaching the end stops the channel and puts the position back to 0.
    const std::vector<Case> cases = {
        {false, 1.5, true, 1.5},                           // still within the 2 s clip
        {false, 2.0, false, 0.0},                          // reached the end
        {false, 7.0, false, 0.0}, {true, 2.0, true, 0.0},  // wrapped exactly
        {true, 5.5, true, 1.5},                            // two and a bit loops
    };
    for (const Case& c : cases) {
        // A new device for each case, so no position or loop flag carries over.
        NullAudio device;
        device.music().SetClip(theme);
        device.music().SetLoop(c.loop);
        device.music().Play();
        device.Advance(c.advance);
        EXPECT_EQ(device.music().isPlaying(), c.playing) << "loop " << c.loop << ", " << c.advance << " s";
        EXPECT_NEAR(device.music().position(), c.position, 1e-9)
            << "loop " << c.loop << ", " << c.advance << " s";
        EXPECT_EQ(device.music().loop(), c.loop);
    }
}

// The loop flag is taken over when Play is called. After 3 s the 2 s clip still sounds although
// the flag is off by then; started again with the flag off, it ends.
TEST_F(NullAudioTest, LoopChangeShowsFromTheNextPlay) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.SetLoop(true);
    music.Play();
    music.SetLoop(false);
    audio.Advance(3.0);
    EXPECT_TRUE(music.isPlaying()) << "the clip was started looping";

    music.Play();
    audio.Advance(3.0);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(NullAudioTest, VolumeIsClampedAndRecorded) {
    // Not-a-number needs its own treatment: every ordering comparison with it is false, so a plain
    // clamp would let it through. It must come out as 0.
    const std::vector<std::pair<float, float>> cases = {{0.4f, 0.4f},          {-2.0f, 0.0f}, {3.0f, 1.0f},
                                                        {std::nanf(""), 0.0f}, {0.0f, 0.0f},  {1.0f, 1.0f}};
    for (auto [asked, kept] : cases) {
        audio.ClearEvents();
        audio.effects().SetVolume(asked);
        EXPECT_EQ(audio.effects().volume(), kept) << asked;
        // Exactly one event per call, holding the kept volume and not the one asked for. The 0
        // that follows the not-a-number case changes nothing and is recorded all the same, unlike
        // a repeated pause.
        EXPECT_EQ(audio.events(), (std::vector<AudioEvent>{{"effects", "volume", "", kept}})) << asked;
    }
    EXPECT_EQ(audio.music().volume(), 1.0f) << "each channel has its own volume";
}

// Each one-shot runs on its own clock, even when the same clip is started twice. After 0.2 s the
// 0.1 s click is over and both chops go on; at 0.6 s in all, the 0.5 s chops are over too.
TEST_F(NullAudioTest, OneShotsOverlapAndAreAllRecorded) {
    NullAudioChannel& effects = audio.effects();
    effects.SetVolume(0.5f);
    audio.ClearEvents();

    effects.PlayOneShot(chop);
    effects.PlayOneShot(click);
    effects.PlayOneShot(chop);
    EXPECT_EQ(effects.oneShotsSounding(), 3);
    EXPECT_TRUE(effects.isPlaying());
    const std::vector<AudioEvent> expected = {
        {"effects", "oneshot", "chop", 0.5f},
        {"effects", "oneshot", "click", 0.5f},
        {"effects", "oneshot", "chop", 0.5f},
    };
    EXPECT_EQ(audio.events(), expected);
    EXPECT_EQ(effects.clip(), nullptr) << "a one-shot does not become the channel's clip";

    audio.Advance(0.2);  // the click is over
    EXPECT_EQ(effects.oneShotsSounding(), 2);
    audio.Advance(0.4);
    EXPECT_EQ(effects.oneShotsSounding(), 0);
    EXPECT_FALSE(effects.isPlaying());
}

TEST_F(NullAudioTest, PauseAndStopActOnOneShotsToo) {
    NullAudioChannel& effects = audio.effects();
    effects.PlayOneShot(chop);
    effects.Pause();
    // Starting a one-shot does not lift the pause, as Play does for the channel's clip.
    effects.PlayOneShot(click);  // joins the pause
    audio.Advance(1.0);
    // One second is longer than both clips, yet neither has moved on while paused.
    EXPECT_EQ(effects.oneShotsSounding(), 2);
    EXPECT_FALSE(effects.isPlaying());

    effects.UnPause();
    EXPECT_TRUE(effects.isPlaying());
    effects.Stop();
    EXPECT_EQ(effects.oneShotsSounding(), 0);
    // The clip name is empty because one-shots never became the channel's clip.
    EXPECT_EQ(audio.events().back(), (AudioEvent{"effects", "stop", "", 1.0f}));
}

TEST_F(NullAudioTest, ChangingTheClipStopsTheOldOne) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.Play();
    // Setting the clip that is already there must not interrupt it; only a different clip stops
    // the playback.
    music.SetClip(theme);  // the same clip: nothing happens
    EXPECT_TRUE(music.isPlaying());

    AudioClipPtr desert = Clip("desert", 3.0);
    music.SetClip(desert);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), desert);
    // The stop is recorded under the old clip's name, so it has to be noted before the new clip
    // takes its place.
    EXPECT_EQ(audio.events().back(), (AudioEvent{"music", "stop", "theme", 1.0f}));

    music.Play();
    EXPECT_EQ(audio.events().back(), (AudioEvent{"music", "play", "desert", 1.0f}));
}

// The two channels share one device and one event list but no playing state: pausing the music
// leaves the chop sounding, and stopping the effects leaves the music paused.
TEST_F(NullAudioTest, ChannelsAreIndependent) {
    audio.music().SetClip(theme);
    audio.music().Play();
    audio.effects().PlayOneShot(chop);
    audio.music().Pause();
    EXPECT_TRUE(audio.effects().isPlaying());
    audio.effects().Stop();
    EXPECT_TRUE(audio.music().isPaused());
}

TEST_F(NullAudioTest, UnplayableClipsAreRefusedWithAWarning) {
    AudioClip broken = MakeClip("broken", 3, 1000, 2);
    // One sample short, the data no longer divides into whole stereo frames, which makes the clip
    // unplayable.
    broken.samples.pop_back();
    auto brokenClip = std::make_shared<const AudioClip>(broken);

    audio.effects().PlayOneShot(nullptr);
    audio.effects().PlayOneShot(brokenClip);
    audio.music().SetClip(brokenClip);
    audio.music().Play();
    EXPECT_TRUE(audio.events().empty());
    EXPECT_FALSE(audio.effects().isPlaying());
    EXPECT_FALSE(audio.music().isPlaying());
    // One warning comes from the one-shot and one from the music channel, where SetClip and Play
    // together report the clip once. The null clip adds no such line.
    EXPECT_EQ(Log::Count("Warning: Audio clip 'broken' not played"), 2u);
}

// A looping clip of no length would never reach an end by wrapping, so it must count as over
// without any Advance. It is still a valid clip: the one-shot and the play are both recorded.
TEST_F(NullAudioTest, AnEmptyClipIsPlayedButIsOverAtOnce) {
    auto empty = Clip("nothing", 0.0);
    audio.effects().PlayOneShot(empty);
    audio.music().SetClip(empty);
    audio.music().SetLoop(true);
    audio.music().Play();
    EXPECT_FALSE(audio.effects().isPlaying());
    EXPECT_FALSE(audio.music().isPlaying());
    EXPECT_EQ(audio.events().size(), 2u);
}

TEST_F(NullAudioTest, ClearEventsEmptiesTheList) {
    audio.effects().PlayOneShot(click);
    audio.ClearEvents();
    EXPECT_TRUE(audio.events().empty());
    audio.effects().PlayOneShot(chop);
    // The list starts again from nothing, so the chop is its only entry and the earlier click does
    // not return.
    EXPECT_EQ(audio.events(), (std::vector<AudioEvent>{{"effects", "oneshot", "chop", 1.0f}}));
}

}  // namespace
}  // namespace engine
