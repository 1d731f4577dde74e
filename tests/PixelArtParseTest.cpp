// The pixel-art text format: palettes, sprites and borders, fresh ids on every load, and faults that
// name the file, the line and the sprite.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/ui/PixelArt.h"

using namespace engine;

namespace {

// Feeds small texts to ParsePixelArt and compares the parsed sprites, or the error report, with
// exact expectations. One well-formed text serves the tests of content and of ids, while a table
// of faulty texts pins the wording and position of the reports. The colour constants are what the
// well-formed text must decode to, so text and constants have to change together. The last test
// parses twice into one vector to show what a failed call leaves behind.
constexpr uint32_t kClear = 0x00000000;
// Packed as red, green, blue, alpha from the high byte down. Six digits in the text imply full
// alpha, so #D9B46A becomes 0xd9b46aff, while eight digits carry their own, as #7a4a2180 does for
// kWood.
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

TEST(PixelArtParseTest, ReadsPalettesSpritesAndBorders) {
    std::vector<Sprite> out;
    std::string error;
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", out, &error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(out.size(), 2u);

    const Sprite& panel = out[0];
    EXPECT_EQ(panel.name, "panel");
    EXPECT_EQ(panel.width, 4);
    EXPECT_EQ(panel.height, 3);
    // Pixels run row by row from the top, so the middle row "kssk" fills indices 4 to 7 as ink,
    // sand, sand, ink. The indentation and the comment line add no pixels.
    EXPECT_EQ(panel.pixels, (std::vector<uint32_t>{kInk, kInk, kInk, kInk, kInk, kSand, kSand, kInk, kInk,
                                                   kInk, kInk, kInk}));
    EXPECT_TRUE(panel.sliced());
    EXPECT_EQ(panel.borderL + panel.borderT + panel.borderR + panel.borderB, 4);

    const Sprite& log = out[1];
    EXPECT_EQ(log.name, "log");
    EXPECT_FALSE(log.sliced());
    // "xk." gives wood, sand, clear and ".xs" gives clear, wood, sand: x and k come from the
    // sprite, '.' and s from the palette.
    EXPECT_EQ(log.pixels, (std::vector<uint32_t>{kWood, kSand, kClear, kClear, kWood, kSand}));

    EXPECT_NE(panel.id, 0u);
    EXPECT_NE(log.id, 0u);
    EXPECT_NE(panel.id, log.id);
}

TEST(PixelArtParseTest, EveryLoadGivesFreshIds) {
    std::vector<PixelArtEntry> a, b;
    // A null error pointer is allowed, and the output may be a vector of PixelArtEntry, which
    // carries the header line along with the sprite.
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", a, nullptr));
    ASSERT_TRUE(ParsePixelArt(kGoodFile, "good.txt", b, nullptr));
    std::set<uint64_t> ids;
    for (auto* v : {&a, &b})
        for (const PixelArtEntry& e : *v)
            ids.insert(e.sprite.id);
    // Two loads of two sprites leave four ids in the set only if none repeats, within a load or
    // between loads.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(a[0].line, 9);  // the header line of each sprite
    EXPECT_EQ(a[1].line, 15);
}

TEST(PixelArtParseTest, FaultsNameTheFileTheLineAndTheSprite) {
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
        std::vector<Sprite> out;
        std::string error;
        bool ok = ParsePixelArt(c.text, "art.txt", out, &error);
        // An empty want list marks a text that must parse, so the checks for failure below are
        // skipped.
        if (c.want.empty()) {
            EXPECT_TRUE(ok) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(out.empty()) << c.name << ": nothing of a faulty file is kept";
        // This is a substring search, so a case may leave out the tail of a message and a report
        // may hold more than one fault.
        for (const std::string& w : c.want)
            EXPECT_NE(error.find(w), std::string::npos) << c.name << ":\n" << error;
    }
}

TEST(PixelArtParseTest, AFaultyFileLeavesEarlierSpritesAlone) {
    std::vector<Sprite> out;
    ASSERT_TRUE(ParsePixelArt("sprite a 1 1\nk #000000\nk\nend\n", "a.txt", out, nullptr));
    // The key k of a.txt belonged to its sprite alone, so the row in b.txt has an unknown key and
    // the call fails.
    EXPECT_FALSE(ParsePixelArt("sprite b 1 1\nk\nend\n", "b.txt", out, nullptr));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "a");
}
