// Rendering synthesiser recipes: pitch and peak of tones and plucked strings, the same samples for the
// same recipe, lengths of one-shots and loops, loops wrapping what rings past their end, extreme
// settings, and the seam check itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/synth/Synth.h"
#include "support/SoundMeasures.h"

using engine::AudioClip;
using engine::ParseSynth;
using engine::RenderSynth;
using engine::SynthClip;
using engine::testsupport::Db;
using engine::testsupport::LoopsSmoothly;
using engine::testsupport::Measure;

namespace {

// Reports a parse failure with its message and still returns, so callers have to check the number
// of clips.
std::vector<SynthClip> Parse(const std::string& text) {
    std::vector<SynthClip> clips;
    std::string error;
    EXPECT_TRUE(ParseSynth(text, "test.synth", clips, &error)) << error;
    return clips;
}

// Parses and renders a score that must hold exactly one clip. A fatal ASSERT can't be used in a
// function that returns a value, so a wrong count is recorded with ADD_FAILURE and an empty clip
// comes back.
AudioClip RenderOne(const std::string& text) {
    std::vector<SynthClip> clips = Parse(text);
    if (clips.size() != 1) {
        ADD_FAILURE() << "expected one clip, got " << clips.size();
        return {};
    }
    return RenderSynth(clips[0]);
}

}  // namespace

TEST(SynthRenderTest, ToneSoundsAtItsPitchAndPeak) {
    const AudioClip clip = RenderOne(
        "instrument t tone wave=sine attack=0.01 release=0.01\n"
        "clip c\n  peak -6\n  note t 0 1 A4\nend\n");
    ASSERT_EQ(clip.sampleRate, 44100);
    ASSERT_EQ(clip.channels, 1);
    // One beat lasts a second here, and the 0.01 s release is added after it.
    EXPECT_NEAR(clip.LengthSeconds(), 1.01, 0.02);
    // The recipe's "peak -6" is in decibels of full scale, so the measured peak is converted
    // before comparing.
    EXPECT_NEAR(Db(Measure(clip).peak), -6.0, 0.05);
    // Count upward zero crossings over the held part of the note.
    int crossings = 0;
    // Starts 0.1 s in, well past the 0.01 s attack, and covers half a second: 440 Hz gives 220
    // upward crossings, one more or less depending on where the window cuts the wave.
    for (size_t i = 4410; i < 4410 + 44100 / 2; ++i)
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
    EXPECT_NEAR(crossings, 220, 1);
}

TEST(SynthRenderTest, PluckedStringIsInTune) {
    struct Case {
        const char* note;
        double hz;
    };
    for (const Case& c : std::vector<Case>{{"D2", 73.416}, {"A4", 440.0}, {"C#5", 554.365}}) {
        const AudioClip clip = RenderOne(
            std::string("instrument h pluck decay=3 bright=0.4\nclip c\n  note h 0 2 ") + c.note + "\nend\n");
        // The lag with the strongest self-similarity over a tenth of a second, after the pick noise.
        const size_t from = 4410, span = 4410;
        // Searches 10% either side of the expected pitch; for A4 that is lags 91 to 111. The range
        // is far narrower than an octave, so a lag of two periods, which matches just as well,
        // can't be picked.
        const int minLag = static_cast<int>(44100 / (c.hz * 1.1)),
                  maxLag = static_cast<int>(44100 / (c.hz * 0.9));
        double best = -2;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double num = 0, e1 = 0, e2 = 0;
            for (size_t i = from; i < from + span; ++i) {
                // The largest index is reached for D2, below 9,500, which lies well inside the
                // two-second note.
                const double x = clip.samples[i], y = clip.samples[i + lag];
                num += x * y;
                e1 += x * x;
                e2 += y * y;
            }
            // Normalised so that 1 means the two stretches have the same shape whatever their
            // loudness. The added 1 keeps silence from dividing zero by zero.
            const double r = num / std::sqrt(e1 * e2 + 1);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        EXPECT_GT(best, 0.95) << c.note;
        // Lags are whole samples, so the pitch found is slightly coarse: C#5 has a period of 79.55
        // samples, and a lag of 80 reads as 551.25 Hz. The 1% margin allows for that.
        EXPECT_NEAR(44100.0 / bestLag, c.hz, c.hz * 0.01) << c.note;
    }
}

TEST(SynthRenderTest, SameRecipeSameSamplesAndTheSeedChangesNoise) {
    const std::string text =
        "instrument n noise filter=bp cutoff=2000 decay=0.2 sustain=0\nclip c\n  seed 3\n  note n 0 0.2 "
        "-\nend\n";
    const AudioClip a = RenderOne(text);
    const AudioClip b = RenderOne(text);
    EXPECT_EQ(a.samples, b.samples);
    std::string reseeded = text;
    // Only the seed differs between the two recipes, so nothing else can account for different
    // samples.
    reseeded.replace(reseeded.find("seed 3"), 6, "seed 4");
    EXPECT_NE(RenderOne(reseeded).samples, a.samples);
}

TEST(SynthRenderTest, LengthsOfOneShotsAndLoops) {
    struct Case {
        const char* what;
        const char* clipLines;
        size_t samples;
    };
    // Counts are seconds times 44100: 0.25 s gives 11025; 3 beats at tempo 120 last 1.5 s, or
    // 66150; half a beat at the default one second gives 22050. The 0.1 s release is there so that
    // a tail wrongly kept would show up as extra samples.
    const std::vector<Case> cases = {
        {"a fixed length cuts the tail", "  length 0.25\n  note t 0 1 A4\n", 11025},
        {"a loop is exactly its beats", "  tempo 120\n  loop 3\n  note t 0 1 A4\n", 66150},
        {"a loop shorter than its notes", "  loop 0.5\n  note t 0 2 A4\n", 22050},
    };
    for (const Case& c : cases) {
        const AudioClip clip =
            RenderOne(std::string("instrument t tone release=0.1\nclip c\n") + c.clipLines + "end\n");
        EXPECT_EQ(clip.samples.size(), c.samples) << c.what;
    }
}

TEST(SynthRenderTest, LoopWrapsWhatRingsPastItsEnd) {
    // A string plucked just before the end rings on over the start, and the seam is smooth.
    const AudioClip clip = RenderOne(
        "instrument h pluck decay=2\nclip c\n  loop 2\n  note h 1.9 1 A3\n  reverb size=0.5 wet=0.5\nend\n");
    ASSERT_EQ(clip.samples.size(), 88200u);
    double early = 0;
    for (size_t i = 0; i < 4410; ++i)
        early = std::max(early, std::abs(static_cast<double>(clip.samples[i])));
    // 3000 is about 9% of full scale, far more than a faint trace of the string.
    EXPECT_GT(early, 3000.0);
    EXPECT_TRUE(LoopsSmoothly(clip.samples));
}

TEST(SynthRenderTest, ExtremeSettingsStayFiniteAndInRange) {
    // Settings are pushed to far ends, and every one is played at 23999 Hz, above half the 44100
    // sample rate, with double velocity and heavy echo and reverb.
    const std::vector<std::string> instruments = {
        "pluck ratio=32 decay=60 bright=1",
        "pluck ratio=0.01 decay=0.001",
        "tone wave=saw voices=8 detune=1200 sweep=96 sweeptime=0.001 vibrato=1200 rate=50",
        "tone wave=square filter=bp cutoff=24000 q=40 fenv=100 fdecay=0.001 lfo=50 lfocut=48",
        "noise filter=hp cutoff=10 q=0.1 crackle=20000 hiss=10 gain=10 lfo=50 lfodepth=1",
    };
    for (const std::string& inst : instruments) {
        const AudioClip clip =
            RenderOne("instrument i " + inst +
                      "\nclip c\n  note i 0 0.3 23999hz 2\n  echo time=0.001 feedback=0.95 wet=4\n"
                      "  reverb size=0.95 damp=0 wet=4\nend\n");
        EXPECT_TRUE(engine::ValidateClip(clip)) << inst;
        EXPECT_FALSE(clip.samples.empty()) << inst;
        // 0.71 lies just above -3 dB of full scale, which is 0.708.
        EXPECT_LE(Measure(clip).peak, 0.71) << inst;
    }
}

TEST(SynthRenderTest, SeamCheckSeesAJump) {
    struct Case {
        const char* what;
        double cycles;
        bool smooth;
    };
    // Over 8000 samples, 40 cycles end where they began. 40.25 end near the top of the wave and
    // drop to 0, a jump in level. 40.5 end near 0 but falling while the start rises, so the level
    // fits and only the change of slope gives the seam away.
    for (const Case& c : std::vector<Case>{{"whole cycles", 40, true},
                                           {"half a cycle over", 40.5, false},
                                           {"a quarter cycle over", 40.25, false}}) {
        std::vector<int16_t> s(8000);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int16_t>(
                std::lround(20000 * std::sin(2 * 3.14159265358979 * c.cycles * i / s.size())));
        // The cast turns the assertion result into a plain bool, so an expected "not smooth"
        // counts as a pass.
        EXPECT_EQ(static_cast<bool>(LoopsSmoothly(s)), c.smooth) << c.what;
    }
}
