// SDL fonts: measuring in canvas units at any scale, a bounded number of open fonts, missing files as
// clear errors, and finding the regular cut of a font in a tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SdlOffscreen.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Render.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Measures text through SdlFonts with real font files and checks the figures it returns. Each
// instance is built fresh, then asked for widths and line heights with a TextStyle; SetScale
// changes the pixel size behind the answers while the answers stay in canvas units. The error
// cases pass broken FontPaths and read the outcome from ok() and the log. FindFontFile is tried
// apart from these, on a temporary tree of one-byte files, so only names and folders can decide
// there.
TEST(SdlFontsTest, MeasuresInCanvasUnitsAtAnyScale) {
    SdlFonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    TextStyle style;
    style.size = 24;
    fonts.SetScale(1);
    float w1 = fonts.Width("Pyramid of Giza", style), h1 = fonts.LineHeight(style);
    EXPECT_EQ(fonts.PixelSize(style), 24);
    fonts.SetScale(2.5f);
    float w2 = fonts.Width("Pyramid of Giza", style), h2 = fonts.LineHeight(style);
    // 24 canvas units times 2.5 is 60 pixels: the font itself grows, and the measures are divided
    // back.
    EXPECT_EQ(fonts.PixelSize(style), 60);
    // Not exact, because rounding at 24 and at 60 pixels can differ: a width of 200 may be off by
    // 10.
    EXPECT_NEAR(w2, w1, w1 * 0.05f);
    EXPECT_NEAR(h2, h1, h1 * 0.1f);
    EXPECT_EQ(fonts.Width("", style), 0);

    TextStyle bold = style;
    bold.bold = true;
    // Compared with w2, not w1, because the scale is still 2.5 here.
    EXPECT_GT(fonts.Width("Pyramid of Giza", bold), w2);
    // Cyrillic and Czech are real glyphs, not boxes of one width.
    EXPECT_NE(fonts.Width("Ш", style), fonts.Width("г", style));
    EXPECT_NE(fonts.Width("Ž", style), fonts.Width("ž", style));
}

TEST(SdlFontsTest, OpenFontsAreBounded) {
    SdlFonts fonts;
    ASSERT_TRUE(fonts.ok());
    TextStyle style;
    // Ten more distinct sizes than the limit: with a limit of 16 they would run from 8 to 33, 26
    // in all.
    for (int size = 8; size < 8 + static_cast<int>(SdlFonts::kMaxOpenFonts) + 10; ++size) {
        style.size = static_cast<float>(size);
        EXPECT_GT(fonts.Width("a", style), 0);
    }
    // Equality also proves that fonts are kept open up to the limit, not closed after each use.
    EXPECT_EQ(fonts.openFontCount(), SdlFonts::kMaxOpenFonts);
}

TEST(SdlFontsTest, MissingFilesAreClearErrorsNotCrashes) {
    FontPaths debian = FontPaths::Debian();
    struct Case {
        const char* what;
        FontPaths paths;
        bool ok;
        const char* logged;
    };
    const Case cases[] = {
        {"nothing at all",
         {"/nonexistent/Ui.ttf", "/nonexistent/Bold.ttf", "/nonexistent/Pixel.ttf"},
         false,
         "Font file missing or unreadable: \"/nonexistent/Ui.ttf\""},
        {"no pixel font", {debian.ui, debian.uiBold, ""}, true, "Pixel font missing"},
        {"no bold", {debian.ui, "/nonexistent/Bold.ttf", debian.pixel}, true, "Bold font missing"},
    };
    for (const Case& c : cases) {
        // Cleared before the constructor logs, or a message from an earlier case could satisfy
        // this one.
        Log::Clear();
        SdlFonts fonts(c.paths);
        EXPECT_EQ(fonts.ok(), c.ok) << c.what;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.what;
        TextStyle style;
        // Measuring must give usable sizes even when ok() is false, so layout can go on without
        // any font.
        EXPECT_GT(fonts.Width("Kemet", style), 0) << c.what;
        EXPECT_GT(fonts.LineHeight(style), 0) << c.what;
        style.face = FontFace::Pixel;
        style.bold = true;
        EXPECT_GT(fonts.Width("Kemet", style), 0) << c.what;
        EXPECT_EQ(fonts.RenderLine("Kemet", style) != nullptr, c.ok) << c.what;
    }
    // Without a pixel font the pixel face measures as DejaVu.
    SdlFonts fallback({debian.ui, debian.uiBold, ""});
    TextStyle ui, pixel;
    pixel.face = FontFace::Pixel;
    EXPECT_EQ(fallback.Width("Kemet", pixel), fallback.Width("Kemet", ui));
}

TEST(SdlFontsTest, FindsTheRegularCutOfAFontInATree) {
    TempFolder folder;
    fs::create_directories(folder.path() / "truetype" / "dot");
    fs::create_directories(folder.path() / "opentype");
    for (const char* f : {"truetype/dot/DotGothic16-Bold.ttf", "truetype/dot/DotGothic16-Regular.ttf",
                          "opentype/DotGothic16-Regular.otf", "truetype/Other.ttf"})
        std::ofstream((folder.path() / f).string()) << "x";
    // The lower-case query must still match, and the regular .ttf must win over the bold cut
    // beside it and the .otf.
    EXPECT_EQ(FindFontFile(folder.path().string(), "dotgothic16"),
              (folder.path() / "truetype/dot/DotGothic16-Regular.ttf").string());
    EXPECT_EQ(FindFontFile(folder.path().string(), "NoSuchFont"), "");
    EXPECT_EQ(FindFontFile((folder.path() / "absent").string(), "DotGothic16"), "");

    FontPaths debian = FontPaths::Debian();
    EXPECT_EQ(debian.ui, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(debian.uiBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The pixel font may be absent on a machine, which leaves its path empty.
    if (!debian.pixel.empty()) {
        EXPECT_EQ(fs::path(debian.pixel).filename(), "DotGothic16-Regular.ttf");
    }
}

}  // namespace
}  // namespace engine
