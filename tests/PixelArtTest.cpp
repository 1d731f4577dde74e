// Pixel art: the text format, its error reports, upscaling, and the sprite library over content/art.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/ui/PixelArt.h"
#include "engine/ui/SpriteLibrary.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Covers the way from art text to sprites in a SpriteLibrary: ParsePixelArt is checked on strings,
// Upscale on a sprite built by hand, and the library on files written to a temporary folder or on
// text in memory. The library tests share a fixture with a new folder and a cleared log, because
// faults go to the log when the caller passes no error string. When names collide, the outcome
// depends on load order and on whether the earlier sprite was loaded or added in code. The last
// test loads the real content/art folder, so a fault in that art fails it.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kSand = 0xd9b46aff;
constexpr uint32_t kInk = 0x3a2a1aff;
constexpr uint32_t kWood = 0x7a4a2180;

const char* const kGoodFile =
    "# two sprites sharing a palette\r\n"
    "\n"
    "palette desert\n"
    ". transparent\n"
    "s #D9B46A\n"
    "k #3a2a1a\n"
    "end\n"
    "\n"
    "sprite panel 4 3 palette=desert border=1,1,1,1\n"
    "  kkkk\n"
    "  # comments may sit between rows\n"
    "  kssk\n"
    "  kkkk\n"
    "end\n"
    "sprite log 3 2 border=0,0,0,0 palette=desert\n"
    "x #7a4a2180\n"
    "k #d9b46a\n"  // a sprite's own key replaces the palette's
    "xk.\n"
    ".xs\n"
    "end\n";

}  // namespace

TEST(PixelArtParse, ReadsPalettesSpritesAndBorders) {
    std::vector<Sprite> out;
    std::string error;
    // A fatal check, like the one on the size, since the rest of the test indexes into out.
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", out, &error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(out.size(), 2u);

    const Sprite& panel = out[0];
    EXPECT_EQ(panel.name, "panel");
    EXPECT_EQ(panel.width, 4);
    EXPECT_EQ(panel.height, 3);
    // The index is y * 4 + x, so the two sand pixels at x = 1 and x = 2 of row y = 1 land at 5 and
    // 6.
    EXPECT_EQ(panel.pixels, (std::vector<uint32_t>{kInk, kInk, kInk, kInk, kInk, kSand, kSand, kInk, kInk,
                                                   kInk, kInk, kInk}));
    EXPECT_TRUE(panel.sliced());
    EXPECT_EQ(panel.borderL + panel.borderT + panel.borderR + panel.borderB, 4);

    const Sprite& log = out[1];
    EXPECT_EQ(log.name, "log");
    EXPECT_FALSE(log.sliced());
    // The second value is sand because the sprite redefines k, and the last one is sand through
    // the palette's s.
    EXPECT_EQ(log.pixels, (std::vector<uint32_t>{kWood, kSand, kClear, kClear, kWood, kSand}));

    EXPECT_NE(panel.id, 0u);
    EXPECT_NE(log.id, 0u);
    EXPECT_NE(panel.id, log.id);
}

TEST(PixelArtParse, EveryLoadGivesFreshIds) {
    std::vector<PixelArtEntry> a, b;
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", a, nullptr));
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", b, nullptr));
    std::set<uint64_t> ids;
    for (auto* v : {&a, &b})
        for (const PixelArtEntry& e : *v)
            ids.insert(e.sprite.id);
    // A set drops duplicates, so a size of four shows that neither the second sprite nor the
    // second load reused an id.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(a[0].line, 9);  // the header line of each sprite
    EXPECT_EQ(a[1].line, 15);
}

TEST(PixelArtParse, FaultsNameTheFileTheLineAndTheSprite) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> want;  // each must appear in the report
    };
    const std::string pal = "palette p\n. transparent\nk #000000\nend\n";  // lines 1-4
    const Case cases[] = {
        {"unknown key",
         pal + "sprite a 2 2 palette=p\nk.\nkq\nend\n",
         {"art.txt:7: sprite \"a\": unknown palette key 'q' in row 2, column 2"}},
        {"row too short",
         pal + "sprite a 3 2 palette=p\nkkk\nkk\nend\n",
         {"art.txt:7: sprite \"a\": row 2 is 2 wide, expected 3"}},
        {"row too long",
         pal + "sprite a 2 1 palette=p\nkkk\nend\n",
         {"art.txt:6: sprite \"a\": row 1 is 3 wide"}},
        {"missing rows",
         pal + "sprite a 2 3 palette=p\nkk\nend\n",
         {"art.txt:7: sprite \"a\": 1 rows, expected 3"}},
        {"extra rows",
         pal + "sprite a 2 1 palette=p\nkk\nkk\nkk\nend\n",
         {"art.txt:7: sprite \"a\": more than 1 rows"}},
        {"duplicate sprite",
         pal + "sprite a 1 1 palette=p\nk\nend\nsprite a 1 1 palette=p\nk\nend\n",
         {"art.txt:8: duplicate sprite name \"a\" (first at line 5)"}},
        {"bad colour in a sprite",
         "sprite a 1 1\nx #12345\nx\nend\n",
         {"art.txt:2: sprite \"a\": bad colour \"#12345\" for key 'x'"}},
        {"bad colour in a palette",
         "palette p\nx #zzzzzz\nend\n",
         {"art.txt:2: palette \"p\": bad colour \"#zzzzzz\""}},
        {"unknown palette",
         "sprite a 1 1 palette=nope\nk\nend\n",
         {"art.txt:1: sprite \"a\": unknown palette \"nope\""}},
        {"palette used before it is defined",
         "sprite a 1 1 palette=p\nk\nend\n" + pal,
         {"art.txt:1: sprite \"a\": unknown palette \"p\""}},
        {"missing end at the end of the file",
         pal + "sprite a 1 1 palette=p\nk\n",
         {"art.txt:5: sprite \"a\" has no \"end\""}},
        {"missing end before the next sprite",
         pal + "sprite a 1 1 palette=p\nk\nsprite b 1 1 palette=p\nk\nend\n",
         {"art.txt:5: sprite \"a\" has no \"end\""}},
        {"palette without end",
         "palette p\nk #000000\nsprite a 1 1 palette=p\nk\nend\n",
         {"art.txt:1: palette \"p\" has no \"end\""}},
        {"bad size", "sprite a 0 x\nend\n", {"art.txt:1: sprite \"a\": bad size"}},
        {"too big", "sprite a 5000 1\nend\n", {"art.txt:1: sprite \"a\": bad size"}},
        {"short header", "sprite a 2\nend\n", {"art.txt:1: expected \"sprite <name> <width> <height>"}},
        {"bad name", "sprite a/b 1 1\nend\n", {"art.txt:1: expected \"sprite"}},
        {"border wider than the sprite",
         pal + "sprite a 2 2 palette=p border=1,0,2,0\nkk\nkk\nend\n",
         {"art.txt:5: sprite \"a\": bad border \"1,0,2,0\""}},
        {"border not four numbers",
         pal + "sprite a 2 2 palette=p border=1,1,1\nkk\nkk\nend\n",
         {"art.txt:5: sprite \"a\": bad border"}},
        {"unknown option",
         pal + "sprite a 1 1 palette=p scale=2\nk\nend\n",
         {"art.txt:5: sprite \"a\": unknown or repeated option \"scale=2\""}},
        {"entries after rows",
         pal + "sprite a 1 2 palette=p\nk\nx #ffffff\nx\nend\n",
         {"art.txt:7: sprite \"a\": palette entries must come before the rows"}},
        {"key defined twice",
         "palette p\nk #000000\nk #ffffff\nend\n",
         {"art.txt:3: palette \"p\": key 'k' is defined twice"}},
        {"comment mark as key", "palette p\n# #000000\nend\n", {}},  // that line is a comment: no fault
        {"long key",
         "palette p\nkk #000000\nend\n",
         {"art.txt:2: palette \"p\": expected \"<key> <colour>\""}},
        {"stray text", "hello\n", {"art.txt:1: expected \"palette\" or \"sprite\", got \"hello\""}},
        {"stray end", "end\n", {"art.txt:1: \"end\" without a palette or sprite"}},
        {"duplicate palette", pal + pal, {"art.txt:5: duplicate palette \"p\""}},
        {"non-ascii key",
         pal + "sprite a 2 1 palette=p\nkč\nend\n",
         {"art.txt:6: sprite \"a\": unknown palette key byte 0xc4 in row 1, column 2"}},
        {"several faults in one file",
         pal + "sprite a 1 1 palette=p\nq\nend\nsprite b 1 1 palette=p\nkk\nend\n",
         {"art.txt:6: sprite \"a\"", "art.txt:9: sprite \"b\""}},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so a sprite or message left from one case cannot affect the
        // checks of the next.
        std::vector<Sprite> out;
        std::string error;
        bool ok = ParsePixelArt(c.text, "art.txt", out, &error);
        // Taken by the comment-mark case, whose palette ends up without entries and still parses.
        if (c.want.empty()) {
            EXPECT_TRUE(ok) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(out.empty()) << c.name << ": nothing of a faulty file is kept";
        for (const std::string& w : c.want)
            EXPECT_NE(error.find(w), std::string::npos) << c.name << ":\n" << error;
    }
}

TEST(PixelArtParse, AFaultyFileLeavesEarlierSpritesAlone) {
    std::vector<Sprite> out;
    ASSERT_TRUE(ParsePixelArt("sprite a 1 1\nk #000000\nk\nend\n", "a.txt", out, nullptr));
    // No palette is named and k has no entry here, so the call fails. It must neither add to the
    // vector nor clear it.
    EXPECT_FALSE(ParsePixelArt("sprite b 1 1\nk\nend\n", "b.txt", out, nullptr));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "a");
}

TEST(PixelArtUpscale, EveryPixelBecomesABlock) {
    Sprite s;
    s.name = "two";
    s.width = 2;
    s.height = 1;
    s.pixels = {1, 2};
    s.borderL = 1;
    s.borderR = 1;
    // A marker value, so the check at the end can tell a new id from a copied one.
    s.id = 7;
    Sprite big = Upscale(s, 3);
    EXPECT_EQ(big.name, "two");
    EXPECT_EQ(big.width, 6);
    EXPECT_EQ(big.height, 3);
    std::vector<uint32_t> row{1, 1, 1, 2, 2, 2};
    std::vector<uint32_t> want;
    // Factor 3 widens a pixel to three columns and repeats the widened row three times, so 2 x 1
    // becomes 6 x 3, or 18 values.
    for (int i = 0; i < 3; ++i)
        want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(big.pixels, want);
    EXPECT_EQ(big.borderL, 3);
    EXPECT_EQ(big.borderR, 3);
    EXPECT_NE(big.id, 0u);
    EXPECT_NE(big.id, s.id);

    Sprite same = Upscale(s, 0);  // below 1 counts as 1
    EXPECT_EQ(same.width, 2);
    EXPECT_EQ(same.pixels, s.pixels);
}

// --- the library ---

namespace {

// The test framework builds a new fixture object for each test, so lib starts out empty and
// sprites from one test do not reach the next.
class SpriteLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("kemet-art-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        // The log is shared by the whole process. Clearing it keeps messages of earlier tests from
        // satisfying Log::Contains, and TearDown has to turn the echo back on for the tests that
        // follow.
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        // With an error_code, a failed removal is reported there and not thrown as a filesystem
        // error, so leftovers do not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
        Log::SetEcho(true);
    }
    // Creates the parent folders first, as an ofstream does not. Binary mode keeps newlines as
    // given, and the temporary stream closes at the end of the statement, so the file is complete
    // before the library reads it.
    void Write(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    static std::string One(const std::string& name, const std::string& colour = "#ff0000") {
        return "sprite " + name + " 1 1\nx " + colour + "\nx\nend\n";
    }

    fs::path dir;
    SpriteLibrary lib;
};

}  // namespace

TEST_F(SpriteLibraryTest, LoadsEveryTextFileBelowTheFolder) {
    Write("a.txt", One("alpha"));
    // Two levels down, so a search of the top folder alone would miss it.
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
    // The six-digit #ff0000 gains full alpha and becomes 0xff0000ff.
    EXPECT_EQ(lib.Get("beta")->pixels, std::vector<uint32_t>{0xff0000ffu});
    EXPECT_EQ(lib.Get("gamma"), nullptr);
}

TEST_F(SpriteLibraryTest, ABadFileIsReportedWithItsLineAndTheRestStillLoads) {
    Write("a.txt", One("alpha"));
    Write("b.txt", "sprite broken 2 1\nx #ff0000\nx\nend\n");
    std::string error;
    // False means that something had a fault, not that nothing was loaded: alpha is available all
    // the same.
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
    // A folder that does not exist is a fault too, reported through the same channel.
    EXPECT_FALSE(lib.LoadFolder(dir / "missing"));
    EXPECT_TRUE(Log::Contains("missing: not a folder of pixel art"));
}

TEST_F(SpriteLibraryTest, ANameTakenByAnEarlierFileIsAFault) {
    Write("1.txt", One("dup", "#ff0000"));
    Write("2.txt", "# a second copy\n" + One("dup", "#00ff00"));
    std::string error;
    EXPECT_FALSE(lib.LoadFolder(dir, &error));
    // The search text stops after "at " because what follows includes the temporary folder, whose
    // name changes between runs. The file name and line of the first definition are checked
    // separately.
    EXPECT_NE(error.find("2.txt:2: sprite \"dup\" is already defined at "), std::string::npos) << error;
    EXPECT_NE(error.find("1.txt:1"), std::string::npos) << error;
    // Files load in path order, so the first one wins.
    ASSERT_NE(lib.Get("dup"), nullptr);
    // Red shows that the first file's sprite stayed; the second file would have given 0x00ff00ff.
    EXPECT_EQ(lib.Get("dup")->pixels, std::vector<uint32_t>{0xff0000ffu});
}

TEST_F(SpriteLibraryTest, AddReplacesAndGivesIds) {
    Sprite s;
    s.name = "made";
    s.width = s.height = 1;
    s.pixels = {1};
    SpritePtr first = lib.Add(s);
    EXPECT_NE(first->id, 0u);
    s.pixels = {2};
    // The same name again replaces the entry, so the count stays at 1, and the replacement gets
    // its own id. Code that compares ids can therefore see that the image changed.
    SpritePtr second = lib.Add(s);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(lib.Count(), 1u);
    EXPECT_EQ(lib.Get("made")->pixels, std::vector<uint32_t>{2});
    EXPECT_EQ(first->pixels, std::vector<uint32_t>{1});  // a holder of the old one keeps it

    // Loaded art may replace a sprite made in code.
    ASSERT_TRUE(lib.LoadText(One("made"), "mem.txt"));
    // Unlike a clash between two files this is no fault: red now stands where the added sprite had
    // the pixel value 2.
    EXPECT_EQ(lib.Get("made")->pixels, std::vector<uint32_t>{0xff0000ffu});
}

TEST_F(SpriteLibraryTest, LoadScaleEnlargesWhatIsLoaded) {
    // Set before the load, since the factor acts on art as it is loaded.
    lib.SetLoadScale(4);
    ASSERT_TRUE(lib.LoadText("sprite p 2 1 border=1,0,0,0\nx #ff0000\n. transparent\nx.\nend\n", "mem.txt"));
    SpritePtr p = lib.Get("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 8);
    EXPECT_EQ(p->height, 4);
    EXPECT_EQ(p->borderL, 4);
    // A source pixel covers four columns, so in the first row indices 0 to 3 are red and 4 to 7
    // clear. Indices 3 and 4 lie on either side of the seam.
    EXPECT_EQ(p->pixels[3], 0xff0000ffu);
    EXPECT_EQ(p->pixels[4], 0u);
}

TEST(GameArt, TheRichTextIconsAreInContent) {
    SpriteLibrary lib;
    std::string error;
    // KEMET_SOURCE_DIR has to be defined by the build as the source root. The check is fatal, so
    // one faulty art file ends the test before the icons are looked at.
    ASSERT_TRUE(lib.LoadFolder(fs::path(KEMET_SOURCE_DIR) / "content" / "art", &error)) << error;
    for (const char* name : {"pop", "food", "wood", "stone", "gold", "faith", "scarab", "wheel", "info"}) {
        SpritePtr s = lib.Get(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->width, 16) << name;
        EXPECT_EQ(s->height, 16) << name;
        // Drawn, not blank: a good share of solid pixels and a see-through background somewhere.
        int solid = 0, clear = 0;
        // Alpha is the low byte: 0xff counts as solid, 0 as clear and values between as neither.
        // Of 16 x 16 = 256 pixels at least 65 must be solid, just over a quarter.
        for (uint32_t p : s->pixels) {
            if ((p & 0xff) == 0xff) ++solid;
            if ((p & 0xff) == 0) ++clear;
        }
        EXPECT_GT(solid, 64) << name;
        EXPECT_GT(clear, 0) << name;
    }
}
