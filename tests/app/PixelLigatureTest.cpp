// The pixel face shows every letter: words with ligature pairs (fi, fl, ff, ffl) measure as wide as
// their letters one by one, as HarfBuzz would otherwise fold a pair into one narrow glyph. Drawing
// shapes the same text as measuring (SdlFonts::Shaped), so this is also the drawn width.
#include <gtest/gtest.h>

#include <string>

#include "SdlOffscreen.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Render.h"

namespace engine {
namespace {

class PixelLigatureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PixelLigatureTest, EveryLetterShows) {
    testsupport::UseOffscreenDrivers();
    SdlFonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    TextStyle style;
    style.face = FontFace::Pixel;
    style.size = 32;
    const std::string word = GetParam();
    float letters = 0;
    for (char c : word)
        letters += fonts.Width(std::string(1, c), style);
    EXPECT_FLOAT_EQ(fonts.Width(word, style), letters);
    EXPECT_TRUE(fonts.RenderLine(word, style));
}

INSTANTIATE_TEST_SUITE_P(Words, PixelLigatureTest,
                         ::testing::Values("Wheat field", "Windmill flour", "Waffle", "Baffled"),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param; *p; ++p)
                                 if (*p != ' ') name += *p;
                             return name;
                         });

}  // namespace
}  // namespace engine
