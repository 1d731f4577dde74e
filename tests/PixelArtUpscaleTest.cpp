// Upscaling pixel art: every pixel becomes a block, borders scale with it, and a new id is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/PixelArt.h"

using namespace engine;

TEST(PixelArtUpscaleTest, EveryPixelBecomesABlock) {
    Sprite s;
    s.name = "two";
    s.width = 2;
    s.height = 1;
    s.pixels = {1, 2};
    s.borderL = 1;
    s.borderR = 1;
    s.id = 7;
    Sprite big = Upscale(s, 3);
    EXPECT_EQ(big.name, "two");
    EXPECT_EQ(big.width, 6);
    EXPECT_EQ(big.height, 3);
    std::vector<uint32_t> row{1, 1, 1, 2, 2, 2};
    std::vector<uint32_t> want;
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
