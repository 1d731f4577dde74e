// The sprite library over a folder of pixel-art files: what it loads, how faults are reported, taken
// names, added sprites and the load scale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, a fresh library and a cleared log, so a
// Log::Contains check sees only lines from its own test. Tests write art with Write, then load it
// through lib; TearDown deletes the folder and turns the log's echo back on.
class SpriteLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter separates
        // tests within one process.
        dir = fs::temp_directory_path() /
              ("kemet-art-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
        Log::SetEcho(true);
    }
    void Write(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads the folder.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    // Builds a whole 1 by 1 sprite: the header with name and size, one palette line giving x its
    // colour, one row using x, and the end line.
    static std::string One(const std::string& name, const std::string& colour = "#ff0000") {
        return "sprite " + name + " 1 1\nx " + colour + "\nx\nend\n";
    }

    fs::path dir;
    SpriteLibrary lib;
};

}  // namespace

TEST_F(SpriteLibraryTest, LoadsEveryTextFileBelowTheFolder) {
    Write("a.txt", One("alpha"));
    Write("sub/deeper/b.txt", One("beta"));
    Write("notes.md", "sprite ignored 1 1\n");  // only .txt files are art
    std::string error;
    ASSERT_TRUE(lib.LoadFolder(dir, &error)) << error;
    EXPECT_EQ(lib.Count(), 2u);
    EXPECT_TRUE(lib.Has("alpha"));
    EXPECT_TRUE(lib.Has("beta"));
    EXPECT_FALSE(lib.Has("ignored"));
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"alpha", "beta"}));
    ASSERT_NE(lib.Get("beta"), nullptr);
    // Opaque red has ff in both outer bytes, so this value reads the same in either byte order.
    EXPECT_EQ(lib.Get("beta")->pixels, std::vector<uint32_t>{0xff0000ffu});
    EXPECT_EQ(lib.Get("gamma"), nullptr);
}

TEST_F(SpriteLibraryTest, ABadFileIsReportedWithItsLineAndTheRestStillLoads) {
    Write("a.txt", One("alpha"));
    // The header promises a width of 2 but the row holds one x. That row is the file's third line,
    // after header and palette, hence "b.txt:3" and "row 1" in the fault.
    Write("b.txt", "sprite broken 2 1\nx #ff0000\nx\nend\n");
    std::string error;
    EXPECT_FALSE(lib.LoadFolder(dir, &error));
    EXPECT_NE(error.find("b.txt:3: sprite \"broken\": row 1 is 1 wide, expected 2"), std::string::npos)
        << error;
    EXPECT_TRUE(lib.Has("alpha"));
    EXPECT_FALSE(lib.Has("broken"));
}

TEST_F(SpriteLibraryTest, FaultsGoToTheLogWhenNoErrorStringIsGiven) {
    Write("b.txt", "sprite broken 1 1\nx\nend\n");
    EXPECT_FALSE(lib.LoadFolder(dir));
    EXPECT_TRUE(Log::Contains("b.txt:2: sprite \"broken\": unknown palette key 'x'"));
    EXPECT_FALSE(lib.LoadFolder(dir / "missing"));
    EXPECT_TRUE(Log::Contains("missing: not a folder of pixel art"));
}

TEST_F(SpriteLibraryTest, ANameTakenByAnEarlierFileIsAFault) {
    Write("1.txt", One("dup", "#ff0000"));
    Write("2.txt", "# a second copy\n" + One("dup", "#00ff00"));
    std::string error;
    EXPECT_FALSE(lib.LoadFolder(dir, &error));
    EXPECT_NE(error.find("2.txt:2: sprite \"dup\" is already defined at "), std::string::npos) << error;
    EXPECT_NE(error.find("1.txt:1"), std::string::npos) << error;
    // Files load in path order, so the first one wins.
    ASSERT_NE(lib.Get("dup"), nullptr);
    EXPECT_EQ(lib.Get("dup")->pixels, std::vector<uint32_t>{0xff0000ffu});
}

TEST_F(SpriteLibraryTest, AddReplacesAndGivesIds) {
    Sprite s;
    s.name = "made";
    s.width = s.height = 1;
    s.pixels = {1};
    SpritePtr first = lib.Add(s);
    EXPECT_NE(first->id, 0u);
    // Changing s after the first Add must not reach the stored sprite: first still holds {1} at
    // the end, while the name now leads to a new sprite with a new id and the count stays 1.
    s.pixels = {2};
    SpritePtr second = lib.Add(s);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(lib.Count(), 1u);
    EXPECT_EQ(lib.Get("made")->pixels, std::vector<uint32_t>{2});
    EXPECT_EQ(first->pixels, std::vector<uint32_t>{1});  // a holder of the old one keeps it

    // Loaded art may replace a sprite made in code.
    ASSERT_TRUE(lib.LoadText(One("made"), "mem.txt"));
    EXPECT_EQ(lib.Get("made")->pixels, std::vector<uint32_t>{0xff0000ffu});
}

TEST_F(SpriteLibraryTest, LoadScaleEnlargesWhatIsLoaded) {
    // The scale is set before the load, since it is applied to art as it is read.
    lib.SetLoadScale(4);
    ASSERT_TRUE(lib.LoadText("sprite p 2 1 border=1,0,0,0\nx #ff0000\n. transparent\nx.\nend\n", "mem.txt"));
    SpritePtr p = lib.Get("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 8);
    EXPECT_EQ(p->height, 4);
    EXPECT_EQ(p->borderL, 4);
    // At scale 4 each source pixel becomes a 4 by 4 block, so the 2 by 1 sprite grows to 8 by 4.
    // In the top row, indexes 0 to 3 are red and 4 to 7 transparent; checking 3 and 4 shows the
    // edge stays sharp, with no blending.
    EXPECT_EQ(p->pixels[3], 0xff0000ffu);
    EXPECT_EQ(p->pixels[4], 0u);
}
