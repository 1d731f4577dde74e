// No text ever shows as boxes: every character of every shipped text is in the font its language is
// drawn in. DejaVu Sans draws every language; English is also drawn in the pixel font (titles), so its
// texts must be in that font too. Nothing is rendered: the fonts are asked for their glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/SdlFonts.h"
#include "engine/services/Localization.h"

namespace {

// Code points of well-formed UTF-8 (the sheets' loader refuses anything else).
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// What the game draws: the markup's tags are not drawn, nor soft hyphens (a line that breaks at one
// draws "-").
std::string Visible(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') inTag = true;
        if (text.compare(i, 2, "\xC2\xAD") == 0) {
            ++i;
            continue;
        }
        if (!inTag && c != '\n') out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

}  // namespace

TEST(GlyphCoverageTest, EveryCharacterOfEveryTextIsInItsLanguagesFont) {
    engine::SdlFonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    engine::Localization text;
    ASSERT_TRUE(text.LoadDirectory(std::string(KEMET_SOURCE_DIR) + "/content/localization"));
    for (const std::string& language : text.Languages())
        for (const std::string& key : text.Keys())
            for (uint32_t cp : CodePoints(Visible(text.Cell(key, language)))) {
                EXPECT_TRUE(fonts.HasGlyph(engine::FontFace::Ui, cp))
                    << key << " in " << language << ": U+" << std::hex << cp;
                if (language == engine::Localization::kEnglish) {
                    EXPECT_TRUE(fonts.HasGlyph(engine::FontFace::Pixel, cp))
                        << key << " in the pixel font: U+" << std::hex << cp;
                }
            }
    // The check sees a gap: the pixel font has no Czech ř, which is why Czech is drawn in DejaVu.
    EXPECT_FALSE(fonts.HasGlyph(engine::FontFace::Pixel, 0x0159));
    EXPECT_TRUE(fonts.HasGlyph(engine::FontFace::Ui, 0x0159));
    fonts.SetPixelFaceEnabled(false);
    EXPECT_TRUE(fonts.HasGlyph(engine::FontFace::Pixel, 0x0159)) << "the pixel face drawn in DejaVu";
}
