// The shipped art in content/art holds every rich-text icon, drawn and sixteen pixels square.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/ui/SpriteLibrary.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(GameArtTest, TheRichTextIconsAreInContent) {
    SpriteLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.LoadFolder(fs::path(KEMET_SOURCE_DIR) / "content" / "art", &error)) << error;
    for (const char* name : {"pop", "food", "wood", "stone", "gold", "faith", "scarab", "wheel", "info"}) {
        SpritePtr s = lib.Get(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->width, 16) << name;
        EXPECT_EQ(s->height, 16) << name;
        // Drawn, not blank: a good share of solid pixels and a see-through background somewhere.
        int solid = 0, clear = 0;
        for (uint32_t p : s->pixels) {
            if ((p & 0xff) == 0xff) ++solid;
            if ((p & 0xff) == 0) ++clear;
        }
        EXPECT_GT(solid, 64) << name;
        EXPECT_GT(clear, 0) << name;
    }
}
