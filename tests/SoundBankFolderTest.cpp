// The sound bank over a folder of recipes: every required clip loads, rendered clips are cached until
// the scores change, faults load nothing and say where, and an unknown name is null and logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "sound/SoundBank.h"

namespace fs = std::filesystem;

// Each test works in a new temporary folder of its own, so files from one test cannot reach
// another, even when they run at the same time.
class SoundBankFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kemet-sounds-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string and is stored as the folder only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports trouble without throwing, so a failed cleanup does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a bank reads the folder.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // A file with one clip per name, each a short tick.
    static std::string Clips(const std::vector<std::string>& names) {
        std::string text = "instrument t tone decay=0.02 sustain=0\n";
        for (const std::string& n : names)
            text += "clip " + n + "\n  note t 0 0.02 A5\nend\n";
        return text;
    }
    fs::path dir_;
};

TEST_F(SoundBankFolderTest, LoadsEveryRequiredClip) {
    Write("all.synth", Clips(kemet::SoundBank::RequiredNames()));
    // This text is no valid recipe. The load succeeds only because files of other kinds in the
    // folder are passed over.
    Write("notes.txt", "not a sound file");
    kemet::SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.LoadFolder(dir_, &error)) << error;
    EXPECT_EQ(bank.Count(), kemet::SoundBank::RequiredNames().size());
}

TEST_F(SoundBankFolderTest, RenderedClipsAreCachedAndReadBackUntilTheScoresChange) {
    // The test creates the sounds folder but not the cache, so the first load has to make the
    // cache itself.
    fs::path sounds = dir_ / "sounds", cache = dir_ / "cache";
    fs::create_directories(sounds);
    std::ofstream(sounds / "all.synth") << Clips(kemet::SoundBank::RequiredNames());
    std::string error;
    kemet::SoundBank first;
    ASSERT_TRUE(first.LoadFolder(sounds, cache, &error)) << error;
    size_t cached = 0;
    for (const auto& entry : fs::directory_iterator(cache))
        cached += entry.path().extension() == ".wav";
    EXPECT_EQ(cached, kemet::SoundBank::RequiredNames().size());

    kemet::SoundBank second;
    ASSERT_TRUE(second.LoadFolder(sounds, cache, &error)) << error;
    // Compares the samples themselves, so what comes back from the cache must match the first
    // rendering exactly and not merely in length.
    EXPECT_EQ(second.Get("win")->samples, first.Get("win")->samples);

    // A changed score renders again and leaves no stale clips behind.
    std::ofstream(sounds / "all.synth")
        << Clips(kemet::SoundBank::RequiredNames()) << "clip extra\n  note t 0 0.02 A4\nend\n";
    kemet::SoundBank third;
    ASSERT_TRUE(third.LoadFolder(sounds, cache, &error)) << error;
    EXPECT_TRUE(third.Has("extra"));
    cached = 0;
    for (const auto& entry : fs::directory_iterator(cache))
        cached += entry.path().extension() == ".wav";
    // One file for each required clip and one for "extra". Files left from the earlier scores
    // under other names would push the count higher.
    EXPECT_EQ(cached, kemet::SoundBank::RequiredNames().size() + 1);
}

TEST_F(SoundBankFolderTest, FaultsLoadNothingAndSayWhere) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;
    };
    std::vector<std::string> allButWin = kemet::SoundBank::RequiredNames();
    // Removes every entry equal to "win", leaving a list that lacks just that one required clip.
    std::erase(allButWin, "win");
    // The expected texts are fragments because the full messages may hold the path of the
    // temporary folder, which differs on each run.
    const std::vector<Case> cases = {
        {"a bad file",
         {{"a.synth", Clips(kemet::SoundBank::RequiredNames())}, {"b.synth", "clip x\n  nope\nend\n"}},
         "b.synth:2: unknown statement 'nope'"},
        {"a missing clip", {{"a.synth", Clips(allButWin)}}, ": no clip for win"},
        {"a name in two files",
         {{"a.synth", Clips(kemet::SoundBank::RequiredNames())}, {"b.synth", Clips({"click"})}},
         "b.synth:2: clip 'click' is already defined at "},
    };
    for (const Case& c : cases) {
        // The folder is shared by the cases, so the files of the case before have to go or they
        // would be loaded along with the new ones.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove(entry.path());
        for (const auto& [name, text] : c.files)
            Write(name, text);
        kemet::SoundBank bank;
        std::string error;
        EXPECT_FALSE(bank.LoadFolder(dir_, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // In the first and third cases a.synth is complete and valid by itself, yet the bank stays
        // empty: one fault in any file rejects the whole folder.
        EXPECT_EQ(bank.Count(), 0u) << c.what;
    }
    kemet::SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.LoadFolder(dir_ / "missing", &error));
    EXPECT_NE(error.find("not a folder of sounds"), std::string::npos) << error;
}

TEST_F(SoundBankFolderTest, UnknownNameIsNullAndLogged) {
    kemet::SoundBank bank;
    std::string error;
    // Loading from text does not demand the required names, so a bank holding a single clip is
    // accepted here.
    ASSERT_TRUE(bank.LoadText(Clips({"tick"}), "inline.synth", &error)) << error;
    engine::Log::Clear();
    EXPECT_NE(bank.Get("tick"), nullptr);
    EXPECT_EQ(bank.Get("tock"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Sound 'tock' not found"));
}
