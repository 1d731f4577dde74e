// The shipped sound clips: every clip the game names is there, levels are sane, one-shots start and end
// in silence, themes loop without a jump, and the game theme is calmer than the menu theme.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/services/Audio.h"
#include "sound/SoundBank.h"
#include "support/SoundMeasures.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::testsupport::Db;
using engine::testsupport::Levels;
using engine::testsupport::LoopsSmoothly;
using engine::testsupport::Measure;

namespace {

const fs::path kSounds = fs::path(KEMET_SOURCE_DIR) / "content" / "sounds";

}  // namespace

// The bank is loaded once and shared by the tests, which only read from it; a test that changed a
// clip would affect those after it.
class ShippedSoundsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bank_ = new kemet::SoundBank;
        // The result is kept, not asserted here, so each test begins by asserting ok_ and prints
        // the loader's error before touching a clip.
        ok_ = bank_->LoadFolder(kSounds, &error_);
    }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static kemet::SoundBank* bank_;
    static bool ok_;
    static std::string error_;
};

kemet::SoundBank* ShippedSoundsTest::bank_ = nullptr;
bool ShippedSoundsTest::ok_ = false;
std::string ShippedSoundsTest::error_;

TEST_F(ShippedSoundsTest, EveryClipTheGameNamesIsThere) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : kemet::SoundBank::RequiredNames()) {
        // Has is asserted before Get is dereferenced on the next line.
        ASSERT_TRUE(bank_->Has(name)) << name;
        EXPECT_EQ(bank_->Get(name)->name, name);
    }
}

TEST_F(ShippedSoundsTest, LevelsAreSane) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : bank_->Names()) {
        const AudioClip& clip = *bank_->Get(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_TRUE(engine::ValidateClip(clip));
        const Levels l = Measure(clip);
        EXPECT_GT(clip.LengthSeconds(), 0.02);
        // The comparison yields 0 or 1, so a clip with Theme in its name may last up to 40 seconds
        // and any other up to 8.
        EXPECT_LT(clip.LengthSeconds(), 8.0 + 32.0 * (name.find("Theme") != std::string::npos));
        EXPECT_GT(Db(l.rms), -36.0) << "too quiet to hear";
        // On a full scale of 32768 this allows a peak of roughly 22400 to 24000, loud but with
        // headroom left.
        EXPECT_NEAR(Db(l.peak), -3.0, 0.3) << "peak in dBFS";
        EXPECT_LT(std::fabs(l.mean), 0.001) << "DC offset";
        // The lower bound is -32767, so both that value and -32768 count as clipped.
        const auto clipped = std::count_if(clip.samples.begin(), clip.samples.end(),
                                           [](int16_t s) { return s >= 32767 || s <= -32767; });
        EXPECT_EQ(clipped, 0);
    }
}

TEST_F(ShippedSoundsTest, OneShotsStartAndEndInSilence) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : bank_->Names()) {
        // Themes are meant to be sounding at both ends, so silence there is not asked of them.
        if (name.find("Theme") != std::string::npos) continue;
        const AudioClip& clip = *bank_->Get(name);
        SCOPED_TRACE(name);
        // The first sample may be slightly off zero, under one percent of full scale, but the last
        // must be exactly zero, as any remaining offset would be cut off as a click.
        EXPECT_LT(std::abs(clip.samples.front()), 200);
        EXPECT_EQ(clip.samples.back(), 0);
    }
}

TEST_F(ShippedSoundsTest, ThemesLoopWithoutAJump) {
    ASSERT_TRUE(ok_) << error_;
    for (const char* name : {"menuTheme", "gameTheme"}) {
        const AudioClip& clip = *bank_->Get(name);
        SCOPED_TRACE(name);
        EXPECT_GE(clip.LengthSeconds(), 20.0);
        EXPECT_LE(clip.LengthSeconds(), 40.0);
        EXPECT_TRUE(LoopsSmoothly(clip.samples));
        // The music is playing at the loop point, not fading out and in.
        double around = 0;
        // At 44100 samples a second this covers the first and last tenth of a second, moving
        // inwards from both ends together.
        for (size_t i = 0; i < 4410; ++i)
            around = std::max({around, std::abs(static_cast<double>(clip.samples[i])),
                               std::abs(static_cast<double>(clip.samples[clip.samples.size() - 1 - i]))});
        // The loudest of those samples must exceed about 3277, a tenth of full scale, which a fade
        // to silence at the loop would not reach.
        EXPECT_GT(around, 32768 * 0.1);
    }
}

TEST_F(ShippedSoundsTest, GameThemeIsCalmerThanTheMenuTheme) {
    ASSERT_TRUE(ok_) << error_;
    // Calmer means fewer onsets: count the 10 ms windows whose energy jumps well above the one before.
    auto onsetsPerSecond = [](const AudioClip& clip) {
        const size_t w = 441;
        std::vector<double> energy;
        // Windows do not overlap, and a tail shorter than 441 samples is dropped.
        for (size_t i = 0; i + w <= clip.samples.size(); i += w) {
            double e = 0;
            for (size_t j = i; j < i + w; ++j)
                e += static_cast<double>(clip.samples[j]) * clip.samples[j];
            energy.push_back(e);
        }
        // A window counts when its energy is more than double the previous one plus 1e6: after 4e6
        // it needs over 9e6. The fixed part keeps faint noise after silence from counting as an
        // onset.
        int onsets = 0;
        for (size_t i = 1; i < energy.size(); ++i)
            if (energy[i] > 2.0 * energy[i - 1] + 1e6) ++onsets;
        // Dividing by the length makes themes of different duration comparable.
        return onsets / clip.LengthSeconds();
    };
    EXPECT_LT(onsetsPerSecond(*bank_->Get("gameTheme")), onsetsPerSecond(*bank_->Get("menuTheme")));
}
