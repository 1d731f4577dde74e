/*
 * Exercises audio clips, a recording audio device and the WAV reader and writer, entirely in
 * memory. The device tests drive a channel, move time on with Advance(), and compare the channel's
 * state with the list of events it recorded. The WAV tests build bytes by nesting helpers: a
 * format body or samples go into a chunk, and chunks go into a RIFF wrapper, so a damaged file
 * differs from a good one by an argument or a few bytes. MakeClip() supplies sample data to all of
 * these.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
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
        // Samples are interleaved, all channels of a frame before the next frame. Frame 2 of
        // channel 1 gives 514 - 1000 - 300 = -786. The step of 257 raises both the low and the
        // high byte by one. From frame 129 on, channel 0 no longer fits 16 bits and the cast
        // wraps: 32853 becomes -32683.
        for (int c = 0; c < channels; ++c)
            clip.samples.push_back(static_cast<int16_t>(f * 257 - c * 1000 - 300));
    }
    return clip;
}

AudioClipPtr Clip(std::string name, double seconds, int sampleRate = 1000, int channels = 1) {
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a frame: 0.1 s at 1000 Hz gives 100 frames.
    return std::make_shared<const AudioClip>(
        MakeClip(std::move(name), static_cast<int>(std::lround(seconds * sampleRate)), sampleRate, channels));
}

// ---------------------------------------------------------------------------------------------------
// Clips and volumes

TEST(AudioClipTest, LengthSecondsCountsFrames) {
    struct Case {
        const char* what;
        AudioClip clip;
        double seconds;
    };
    // The last of the four frames loses its right-hand sample. The clip then counts as 0 s long,
    // not as the three whole frames that remain.
    AudioClip unevenStereo = MakeClip("uneven", 4, 1000, 2);
    unevenStereo.samples.pop_back();
    AudioClip noRate = MakeClip("no rate", 10);
    noRate.sampleRate = 0;
    // The length is frames divided by rate: 88200 samples in two channels are 44100 frames, one
    // second at 44100 Hz, and 11025 frames at 22050 Hz are half a second.
    const std::vector<Case> cases = {
        {"one second mono", MakeClip("a", 44100, 44100, 1), 1.0},
        {"stereo counts frames, not samples", MakeClip("b", 44100, 44100, 2), 1.0},
        {"half a second at 22050 Hz", MakeClip("c", 11025, 22050, 1), 0.5},
        {"empty", MakeClip("d", 0), 0.0},
        {"unplayable: three channels", MakeClip("e", 30, 1000, 3), 0.0},
        {"unplayable: half a stereo frame", unevenStereo, 0.0},
        {"unplayable: no sample rate", noRate, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.clip.LengthSeconds(), c.seconds) << c.what;
}

TEST(AudioClipTest, ValidateClipSaysWhatIsWrong) {
    struct Case {
        AudioClip clip;
        const char* error;  // empty for a valid clip
    };
    // Three stereo frames are 6 samples; removing one gives the 5 that the expected message
    // mentions.
    AudioClip unevenStereo = MakeClip("uneven", 3, 1000, 2);
    unevenStereo.samples.pop_back();
    AudioClip negativeRate = MakeClip("negative", 3);
    negativeRate.sampleRate = -8000;
    AudioClip hugeRate = MakeClip("huge", 3, std::numeric_limits<int>::max(), 2);
    const std::vector<Case> cases = {
        {MakeClip("mono", 3), ""},
        {MakeClip("stereo", 3, 48000, 2), ""},
        {MakeClip("empty", 0), ""},
        {MakeClip("silent channels", 3, 1000, 0), "unsupported channel count 0"},
        {MakeClip("surround", 3, 1000, 6), "unsupported channel count 6"},
        {negativeRate, "sample rate must be positive, got -8000"},
        {hugeRate, "too high"},
        {unevenStereo, "5 samples do not make whole frames of 2 channels"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool valid = ValidateClip(c.clip, &error);
        EXPECT_EQ(valid, std::string(c.error).empty()) << c.clip.name;
        // The message is looked at only for a refused clip; one accepted by mistake has already
        // failed the line above.
        if (!valid) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.clip.name << ": " << error;
        }
    }
}

TEST(AudioClipTest, ClampVolumeKeepsZeroToOne) {
    const float inf = std::numeric_limits<float>::infinity();
    // Values inside the range must come back exactly, both ends included, since the comparison
    // below allows no tolerance.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
        {1.5f, 1.0f}, {inf, 1.0f},    {-inf, 0.0f}, {std::nanf(""), 0.0f},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(ClampVolume(in), out) << in;
}

// ---------------------------------------------------------------------------------------------------
// NullAudio

class NullAudioTest : public ::testing::Test {
  protected:
    // The log outlives a single test, so it is emptied first; otherwise warnings from an earlier
    // test would be counted by UnplayableClipsAreRefusedWithAWarning.
    void SetUp() override { Log::Clear(); }

    // GoogleTest builds a new fixture object for each test, so the device starts with no events
    // and no clip.
    NullAudio audio;
    // The tests below count on these lengths of 2, 0.1 and 0.5 seconds; changing one shifts the
    // positions and end times they expect.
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
    EXPECT_DOUBLE_EQ(music.position(), 0.5);

    music.UnPause();
    EXPECT_TRUE(music.isPlaying());
    audio.Advance(0.25);
    // 0.5 s before the pause and 0.25 s after it; the 0.7 s that passed in between is not added.
    EXPECT_DOUBLE_EQ(music.position(), 0.75);

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(music.isPaused());

    // An event holds the channel, the action, the clip's name and the volume. The list begins with
    // "play", which shows that setting the clip and the loop flag records nothing.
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
    // Of these four calls only Play() and the first Pause() changed something, hence two events.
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
    // Play, pause, play: lifting the pause by Play() adds no "unpause" event of its own.
    ASSERT_EQ(audio.events().size(), 3u);
    EXPECT_EQ(audio.events()[2], (AudioEvent{"music", "play", "theme", 1.0f}));
}

TEST_F(NullAudioTest, LoopFlagDecidesWhetherTheClipEnds) {
    struct Case {
        bool loop;
        double advance;
        bool playing;
        double position;
    };
    // A clip that ends goes back to position 0, while a looping one wraps by its length: 5.5 s
    // into a 2 s clip is 5.5 - 2 * 2 = 1.5.
    const std::vector<Case> cases = {
        {false, 1.5, true, 1.5},                           // still within the 2 s clip
        {false, 2.0, false, 0.0},                          // reached the end
        {false, 7.0, false, 0.0}, {true, 2.0, true, 0.0},  // wrapped exactly
        {true, 5.5, true, 1.5},                            // two and a bit loops
    };
    for (const Case& c : cases) {
        // A new device for each case, so no position or loop flag carries over from the one
        // before.
        NullAudio device;
        device.music().SetClip(theme);
        device.music().SetLoop(c.loop);
        device.music().Play();
        device.Advance(c.advance);
        EXPECT_EQ(device.music().isPlaying(), c.playing) << "loop " << c.loop << ", " << c.advance << " s";
        // Compared with a tolerance, because wrapping a position is floating-point arithmetic.
        EXPECT_NEAR(device.music().position(), c.position, 1e-9)
            << "loop " << c.loop << ", " << c.advance << " s";
        EXPECT_EQ(device.music().loop(), c.loop);
    }
}

TEST_F(NullAudioTest, LoopChangeShowsFromTheNextPlay) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.SetLoop(true);
    music.Play();
    music.SetLoop(false);
    // 3 seconds goes past the end of the 2 s clip, so whether the channel still plays tells which
    // loop setting was in force. Play() takes up the flag; SetLoop() during playback leaves the
    // running clip as it was.
    audio.Advance(3.0);
    EXPECT_TRUE(music.isPlaying()) << "the clip was started looping";

    music.Play();
    audio.Advance(3.0);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(NullAudioTest, VolumeIsClampedAndRecorded) {
    // The order matters for one case: NaN leaves the volume at 0, and the next entry asks for 0
    // again. An event is still expected, so setting a volume is recorded even when the value stays
    // the same, unlike a pause that changes nothing.
    const std::vector<std::pair<float, float>> cases = {{0.4f, 0.4f},          {-2.0f, 0.0f}, {3.0f, 1.0f},
                                                        {std::nanf(""), 0.0f}, {0.0f, 0.0f},  {1.0f, 1.0f}};
    for (auto [asked, kept] : cases) {
        audio.ClearEvents();
        audio.effects().SetVolume(asked);
        EXPECT_EQ(audio.effects().volume(), kept) << asked;
        // The event carries the volume that was kept, not the one asked for, and no clip name.
        EXPECT_EQ(audio.events(), (std::vector<AudioEvent>{{"effects", "volume", "", kept}})) << asked;
    }
    EXPECT_EQ(audio.music().volume(), 1.0f) << "each channel has its own volume";
}

TEST_F(NullAudioTest, OneShotsOverlapAndAreAllRecorded) {
    NullAudioChannel& effects = audio.effects();
    effects.SetVolume(0.5f);
    // Drops the volume event, so the list compared below holds the one-shots alone.
    audio.ClearEvents();

    effects.PlayOneShot(chop);
    effects.PlayOneShot(click);
    effects.PlayOneShot(chop);
    // The same clip started twice counts as two sounds; the second does not cut off the first.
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
    // 0.6 s in all since the start, past the 0.5 s of both remaining chops.
    audio.Advance(0.4);
    EXPECT_EQ(effects.oneShotsSounding(), 0);
    EXPECT_FALSE(effects.isPlaying());
}

TEST_F(NullAudioTest, PauseAndStopActOnOneShotsToo) {
    NullAudioChannel& effects = audio.effects();
    effects.PlayOneShot(chop);
    effects.Pause();
    effects.PlayOneShot(click);  // joins the pause
    // Longer than either clip, so both would be over had the pause not held them. They still count
    // as sounding, although the channel reports that it is not playing.
    audio.Advance(1.0);
    EXPECT_EQ(effects.oneShotsSounding(), 2);
    EXPECT_FALSE(effects.isPlaying());

    effects.UnPause();
    EXPECT_TRUE(effects.isPlaying());
    effects.Stop();
    EXPECT_EQ(effects.oneShotsSounding(), 0);
    // The clip name is empty because the channel was given one-shots but no clip of its own.
    EXPECT_EQ(audio.events().back(), (AudioEvent{"effects", "stop", "", 1.0f}));
}

TEST_F(NullAudioTest, ChangingTheClipStopsTheOldOne) {
    NullAudioChannel& music = audio.music();
    music.SetClip(theme);
    music.Play();
    music.SetClip(theme);  // the same clip: nothing happens
    EXPECT_TRUE(music.isPlaying());

    AudioClipPtr desert = Clip("desert", 3.0);
    // A different clip ends playback and does not start by itself. The stop event carries the name
    // of the old clip, so it is recorded before the new one takes its place.
    music.SetClip(desert);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), desert);
    EXPECT_EQ(audio.events().back(), (AudioEvent{"music", "stop", "theme", 1.0f}));

    music.Play();
    EXPECT_EQ(audio.events().back(), (AudioEvent{"music", "play", "desert", 1.0f}));
}

TEST_F(NullAudioTest, ChannelsAreIndependent) {
    audio.music().SetClip(theme);
    audio.music().Play();
    audio.effects().PlayOneShot(chop);
    audio.music().Pause();
    // The music's pause must not reach the effects channel, and stopping the effects afterwards
    // must not lift that pause.
    EXPECT_TRUE(audio.effects().isPlaying());
    audio.effects().Stop();
    EXPECT_TRUE(audio.music().isPaused());
}

TEST_F(NullAudioTest, UnplayableClipsAreRefusedWithAWarning) {
    // Two channels and 5 samples, so the last frame is incomplete and the clip cannot be played.
    AudioClip broken = MakeClip("broken", 3, 1000, 2);
    broken.samples.pop_back();
    auto brokenClip = std::make_shared<const AudioClip>(broken);

    audio.effects().PlayOneShot(nullptr);
    audio.effects().PlayOneShot(brokenClip);
    audio.music().SetClip(brokenClip);
    audio.music().Play();
    // A refused clip leaves no trace in the events; the log is where the refusal shows.
    EXPECT_TRUE(audio.events().empty());
    EXPECT_FALSE(audio.effects().isPlaying());
    EXPECT_FALSE(audio.music().isPlaying());
    // Two warnings in all from the one-shot, SetClip() and Play() calls with the broken clip. The
    // null one-shot is turned away without adding to this count.
    EXPECT_EQ(Log::Count("Warning: Audio clip 'broken' not played"), 2u);
}

TEST_F(NullAudioTest, AnEmptyClipIsPlayedButIsOverAtOnce) {
    auto empty = Clip("nothing", 0.0);
    audio.effects().PlayOneShot(empty);
    audio.music().SetClip(empty);
    // With looping on, a length of 0 is the hard case: there is nothing to wrap the position by,
    // so the clip has to end in spite of the flag.
    audio.music().SetLoop(true);
    audio.music().Play();
    EXPECT_FALSE(audio.effects().isPlaying());
    EXPECT_FALSE(audio.music().isPlaying());
    // One "oneshot" and one "play": an empty clip is valid, so its start is recorded even though
    // nothing sounds.
    EXPECT_EQ(audio.events().size(), 2u);
}

TEST_F(NullAudioTest, ClearEventsEmptiesTheList) {
    audio.effects().PlayOneShot(click);
    audio.ClearEvents();
    EXPECT_TRUE(audio.events().empty());
    // Recording goes on after the list is emptied, and the new event is the only one in it.
    audio.effects().PlayOneShot(chop);
    EXPECT_EQ(audio.events(), (std::vector<AudioEvent>{{"effects", "oneshot", "chop", 1.0f}}));
}

// ---------------------------------------------------------------------------------------------------
// WAV

void PutU16(std::string& out, uint16_t v) {
    // Low byte first, as RIFF files require: 0x0102 is written as 02 01.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    // The low half goes first, so with PutU16() the four bytes come out little-endian: 0x01020304
    // becomes 04 03 02 01.
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

std::string Chunk(std::string_view id, std::string_view body, bool pad = true) {
    std::string out(id);
    // The declared size leaves out the padding: a body of "abc" declares 3 bytes while the chunk
    // takes 4 + 4 + 3 + 1 = 12. The id is copied as given, so it must be four characters long, as
    // in "fmt " with its space.
    PutU32(out, static_cast<uint32_t>(body.size()));
    out += body;
    // RIFF chunks start at even offsets, so an odd body gets one more byte. Passing false for pad
    // makes a file that ends without it.
    if (pad && body.size() % 2 == 1) out.push_back('\0');
    return out;
}

std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    // A negative blockAlign means "work it out": 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes
    // per frame. Any other value is written as it stands, which is how the wrong block align case
    // is made.
    const uint16_t align = blockAlign < 0 ? static_cast<uint16_t>(channels * bits / 8) : blockAlign;
    std::string out;
    PutU16(out, tag);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second: 22050 frames of 4 bytes are 88200.
    PutU32(out, rate * align);
    PutU16(out, align);
    PutU16(out, bits);
    return out;
}

std::string ExtensibleFmtBody(uint16_t subFormat, uint16_t channels = 2, uint32_t rate = 48000) {
    // The extensible form puts 0xFFFE where the format tag goes and carries the real tag further
    // on, as the start of the sub-format. The usual 16 bytes and the 24 added here make 40, a
    // total that the tests cutting this body at 39 and 30 bytes depend on.
    std::string out = FmtBody(0xFFFE, channels, rate, 16);
    // Counts what follows this field: 2 for the valid bits, 4 for the mask, 2 for the tag and 14
    // for the tail make 22.
    PutU16(out, 22);                     // extension size
    PutU16(out, 16);                     // valid bits
    PutU32(out, channels == 2 ? 3 : 4);  // speaker mask
    PutU16(out, subFormat);
    const uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t b : tail)
        out.push_back(static_cast<char>(b));
    return out;
}

std::string Samples(std::initializer_list<int16_t> values) {
    std::string out;
    for (int16_t v : values)
        PutU16(out, static_cast<uint16_t>(v));
    return out;
}

std::string Riff(std::string_view chunks, std::string_view form = "WAVE") {
    std::string out = "RIFF";
    // The size covers the four-letter form name and the chunks, but not "RIFF" or the size field
    // itself.
    PutU32(out, static_cast<uint32_t>(4 + chunks.size()));
    out += form;
    out += chunks;
    return out;
}

TEST(WavTest, RoundTripKeepsEverySample) {
    AudioClip extremes = MakeClip("extremes", 0);
    // Both ends of the 16-bit range and the values around zero, where a mistake over sign or byte
    // order would show.
    extremes.samples = {-32768, 32767, 0, -1, 1, 12345};
    const std::vector<AudioClip> cases = {
        MakeClip("mono", 4410, 44100, 1),
        MakeClip("stereo", 2205, 22050, 2),
        MakeClip("odd rate", 777, 11111, 1),
        MakeClip("empty", 0, 8000, 2),
        extremes,
    };
    for (const AudioClip& clip : cases) {
        const std::string bytes = WriteWav(clip);
        // The 44 bytes are 12 for the RIFF header, 24 for the fmt chunk and 8 for the data chunk's
        // header. Samples take two bytes each, so the data never needs a pad byte.
        EXPECT_EQ(bytes.size(), 44 + clip.samples.size() * 2) << clip.name;
        std::string error;
        // The name comes from the caller and is not taken from the bytes, hence one that differs
        // from the original clip's.
        auto back = ReadWav(bytes, "copy of " + clip.name, &error);
        ASSERT_TRUE(back) << clip.name << ": " << error;
        EXPECT_EQ(back->name, "copy of " + clip.name);
        EXPECT_EQ(back->sampleRate, clip.sampleRate) << clip.name;
        EXPECT_EQ(back->channels, clip.channels) << clip.name;
        EXPECT_EQ(back->samples, clip.samples) << clip.name;
    }
}

TEST(WavTest, WritesTheCanonicalLayout) {
    AudioClip clip = MakeClip("pair", 0, 22050, 2);
    clip.samples = {0x0102, -2};
    // The expected bytes come from the helpers above and not from the writer, so a mistake shared
    // by WriteWav() and ReadWav(), which a round trip cannot show, is caught here.
    const std::string expected =
        Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", Samples({0x0102, -2})));
    EXPECT_EQ(WriteWav(clip), expected);
    // Offset 44 is the first byte after the headers, the low byte of the sample 0x0102.
    EXPECT_EQ(static_cast<uint8_t>(WriteWav(clip)[44]), 0x02) << "samples are little-endian";
}

TEST(WavTest, WriteRefusesAnUnplayableClip) {
    AudioClip clip = MakeClip("quad", 4, 1000, 4);
    // Caught by hand because the message is checked as well as the type; FAIL() covers the case
    // where nothing is thrown.
    try {
        WriteWav(clip);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'quad': unsupported channel count 4"), std::string::npos)
            << e.what();
    }
}

TEST(WavTest, ReadSkipsUnknownChunksAndAcceptsOtherLayouts) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Samples({100, -200, 300}));
    // The length is given because the text contains zero bytes: 4 + 4 + 4 + 5 = 17. Being odd, the
    // chunk is padded, and a reader that forgot the pad byte would look for the next chunk one
    // byte too early.
    const std::string list =
        Chunk("LIST", std::string_view("INFOISFT\x05\0\0\0Kemet", 17));  // odd size, padded
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
    };
    const std::vector<Case> cases = {
        {"unknown chunks around fmt",
         Riff(list + fmt + Chunk("fact", std::string_view("\x03\0\0\0", 4)) + data), 1, 8000},
        {"data before fmt", Riff(data + fmt), 1, 8000},
        {"odd trailing chunk without its pad byte", Riff(fmt + data + Chunk("junk", "abc", false)), 1, 8000},
        {"a RIFF size that lies",
         [&] {
             std::string b = Riff(fmt + data);
             // Overwrites the low byte of the RIFF size, which then claims 127 bytes where 42
             // follow. The reader has to go by the chunks it finds.
             b[4] = '\x7F';
             return b;
         }(),
         1, 8000},
        {"extensible PCM",
         Riff(Chunk("fmt ", ExtensibleFmtBody(1)) + Chunk("data", Samples({100, -200, 300, 7}))), 2, 48000},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = ReadWav(c.bytes, "sample", &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        EXPECT_EQ(clip->sampleRate, c.rate) << c.what;
        std::vector<int16_t> expected = {100, -200, 300};
        // The extensible case is stereo and has a fourth sample, because three would not fill
        // whole two-channel frames.
        if (c.channels == 2) expected.push_back(7);
        EXPECT_EQ(clip->samples, expected) << c.what;
    }
}

TEST(WavTest, BrokenFilesGiveClearErrors) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Samples({1, 2}));
    // Ten mono frames are 20 bytes of samples at the very end of the file, so cutting off 3 bytes
    // leaves the 17 named in the expected message.
    const std::string whole = WriteWav(MakeClip("whole", 10));
    std::string badDataSize = data;
    // Byte 4 is the low byte of the chunk's size, right after its id; it now declares 8 bytes
    // where two samples supply 4.
    badDataSize[4] = 8;
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The expected texts pin down details as well as the refusal. Offset 36 is the 12-byte RIFF
    // header plus the 24-byte fmt chunk. The float case has 32-bit samples too, yet the format tag
    // is what must be named. Unprintable characters of a chunk id appear as question marks.
    const std::vector<Case> cases = {
        {"empty", "", "too short for a RIFF header (0 bytes)"},
        {"eleven bytes", std::string("RIFF\0\0\0\0WAV", 11), "too short for a RIFF header (11 bytes)"},
        {"big-endian RIFX", "RIFX" + whole.substr(4), "not a RIFF file"},
        {"another RIFF form", Riff(fmt + data, "AVI "), "not a WAVE file"},
        {"no chunks at all", Riff(""), "missing fmt chunk"},
        {"fmt only", Riff(fmt), "missing data chunk"},
        {"data only", Riff(data), "missing fmt chunk"},
        {"cut inside a chunk header", Riff(fmt + "dat"), "truncated chunk header at offset 36"},
        {"cut inside the samples", whole.substr(0, whole.size() - 3),
         "truncated 'data' chunk (declares 20 bytes, 17 present)"},
        {"chunk larger than the file", Riff(fmt + badDataSize),
         "truncated 'data' chunk (declares 8 bytes, 4 present)"},
        {"unprintable chunk id", Riff(fmt + std::string("\x01\x02zz\x40\0\0\0", 8)),
         "truncated '??zz' chunk"},
        {"fmt too short", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 14)) + data),
         "fmt chunk too short (14 bytes, need 16)"},
        {"float samples", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + data),
         "unsupported format tag 3 (only PCM)"},
        {"8-bit", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 8)) + data), "unsupported sample size of 8 bits"},
        {"24-bit", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 24)) + data), "unsupported sample size of 24 bits"},
        {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + data), "unsupported channel count 0"},
        {"5.1", Riff(Chunk("fmt ", FmtBody(1, 6, 8000, 16)) + data), "unsupported channel count 6"},
        {"no sample rate", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data), "invalid sample rate 0"},
        {"wrong block align", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 16, 2)) + data),
         "block align 2 does not match"},
        {"half a frame", Riff(fmt + Chunk("data", "abc")),
         "data chunk of 3 bytes is not a whole number of 2-byte frames"},
        {"half a stereo frame",
         Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 16)) + Chunk("data", Samples({1, 2, 3}))),
         "not a whole number of 4-byte frames"},
        {"two fmt chunks", Riff(fmt + fmt + data), "more than one fmt chunk"},
        {"two data chunks", Riff(fmt + data + data), "more than one data chunk"},
        {"extensible float", Riff(Chunk("fmt ", ExtensibleFmtBody(3)) + data), "unsupported format tag 3"},
        {"extensible with a foreign GUID",
         Riff(Chunk("fmt ", ExtensibleFmtBody(1).substr(0, 39) + "X") + data),
         "unsupported extensible sub-format"},
        {"extensible cut short", Riff(Chunk("fmt ", ExtensibleFmtBody(1).substr(0, 30)) + data),
         "extensible fmt chunk too short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadWav(c.bytes, "broken", &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got \"" << error << "\"";
        // The error string is optional: without one the same bytes must still be refused, with
        // nothing written through the missing pointer.
        EXPECT_FALSE(ReadWav(c.bytes, "broken")) << c.what << " (without an error string)";
    }
}

}  // namespace
}  // namespace engine
