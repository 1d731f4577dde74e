// PNG files: exact pixels written and read back, and bad input refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdlOffscreen.h"
#include "engine/sdl/Png.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Round-trips six pixels through a 3 x 2 PNG, then gives the writer and the reader input they must
// refuse. The good file is written first because the refused cases reuse its path and its pixels.
TEST(SdlPngTest, WritesAndReadsBackExactPixelsAndRefusesBadInput) {
    TempFolder folder;
    // Packed as 0xRRGGBBAA. 0xFFFFFF00 is fully transparent yet must come back white, so
    // multiplying colour by alpha anywhere on the way would fail the comparison.
    std::vector<uint32_t> pixels = {0xFF000080, 0x00FF00FF, 0x0000FFFF, 0x12345678, 0xFFFFFF00, 0x000000FF};
    std::string file = (folder.path() / "small.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(file, 3, 2, pixels, &error)) << error;
    EXPECT_FALSE(fs::exists(file + ".part"));
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPng(file, &w, &h, &back, &error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);

    struct Bad {
        const char* what;
        std::string path;
        int w, h;
    };
    // The last two rows use a path that has just worked, so only the dimensions can be refused: 4
    // x 2 needs 8 pixels and there are 6.
    const Bad bad[] = {
        {"no name", "", 3, 2},
        {"missing folder", (folder.path() / "nope" / "x.png").string(), 3, 2},
        {"a folder", folder.path().string(), 3, 2},
        {"size mismatch", file, 4, 2},
        {"empty", file, 0, 0},
    };
    for (const Bad& b : bad) {
        // Cleared each time so that a message left by the previous row cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(WritePng(b.path, b.w, b.h, pixels, &error)) << b.what;
        EXPECT_FALSE(error.empty()) << b.what;
    }
    std::ofstream((folder.path() / "junk.png").string()) << "not a picture";
    EXPECT_FALSE(ReadPng((folder.path() / "junk.png").string(), &w, &h, &back, &error));
    EXPECT_FALSE(ReadPng((folder.path() / "absent.png").string(), &w, &h, &back, &error));
}

}  // namespace
}  // namespace engine
