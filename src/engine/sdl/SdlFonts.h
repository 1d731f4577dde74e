#pragma once
// TrueType text through SDL2_ttf. Sizes come in canvas units and are rasterised at the window's pixel
// size (canvas size x scale), so text stays sharp however the canvas is scaled; measurements are
// returned in canvas units again.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/ui/Render.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontPaths {
    std::string ui;      // FontFace::Ui (DejaVu Sans: Latin, Czech, Cyrillic)
    std::string uiBold;  // its bold cut
    std::string pixel;   // FontFace::Pixel (DotGothic16)

    // Where Debian's fonts-dejavu-core and fonts-dotgothic16 put them; the pixel font is searched for
    // under /usr/share/fonts when it is not at the usual place (empty when not installed).
    static FontPaths Debian();
};

// First regular file under root (a few levels deep) whose name starts with stem and ends in ".ttf"
// (any case); empty when there is none.
std::string FindFontFile(const std::string& root, std::string_view stem);

// utf8 with U+200C ZERO WIDTH NON-JOINER between adjacent letters, so shaping forms no ligature and
// every letter keeps its own glyph (what the pixel face is drawn from).
std::string WithoutLigatures(std::string_view utf8);

class SdlFonts final : public ITextMeasurer {
  public:
    // Fonts kept open at once (one per face, weight and pixel size); the least recently used closes.
    static constexpr std::size_t kMaxOpenFonts = 32;

    // Missing files are logged as errors and never crash: bold falls back to the regular cut drawn
    // emboldened, the pixel face to DejaVu; without the Ui font there is no text to draw and
    // measuring falls back to an approximation.
    explicit SdlFonts(const FontPaths& paths = FontPaths::Debian());
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;
    ~SdlFonts() override;

    // True when text can be drawn; otherwise error() says why.
    bool ok() const { return files_[kUi].usable; }
    const std::string& error() const { return error_; }

    // Only English is drawn in the pixel font, which lacks the letters of the other languages; with it
    // off, the pixel face is drawn in DejaVu Sans.
    void SetPixelFaceEnabled(bool enabled) { pixelFaceEnabled_ = enabled; }
    bool pixelFaceEnabled() const { return pixelFaceEnabled_; }

    // Screen pixels per canvas unit.
    void SetScale(float pixelsPerUnit);
    float scale() const { return scale_; }
    // The pixel size a style is rasterised at.
    int PixelSize(const TextStyle& style) const;

    float Width(std::string_view utf8, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override;
    // The rows of its line box a line's letters cover: from the box's top to the top of the tallest
    // letter and to the bottom of the lowest, in canvas units ({0, 0} for blanks). Line boxes are the
    // fonts' own (the pixel font's leave room for Japanese above Latin letters); what is drawn is this.
    struct Rows {
        float top = 0, bottom = 0;
    };
    Rows InkRows(std::string_view utf8, const TextStyle& style);

    // One line at PixelSize(style), white on transparent (the renderer tints it), ARGB8888. Null for
    // empty text, without fonts, or when SDL_ttf fails (logged).
    SurfacePtr RenderLine(std::string_view utf8, const TextStyle& style);

    std::size_t openFontCount() const { return open_.size(); }
    // Whether the font a face is drawn in (as the language now sets it) has a glyph for the code point.
    bool HasGlyph(FontFace face, uint32_t codePoint);

  private:
    bool pixelFaceEnabled_ = true;
    enum FileIndex { kUi, kUiBold, kPixel, kFileCount };
    struct FontFile {
        std::string path;
        bool usable = false;  // a font SDL_ttf opened once
    };
    struct Resolved {
        int file;
        bool synthBold;
    };
    struct OpenFont {
        _TTF_Font* font = nullptr;
        unsigned long lastUse = 0;
    };
    using FontKey = std::tuple<int, bool, int>;  // face, bold, pixel size

    bool LoadFile(FileIndex index, const std::string& path);
    Resolved Resolve(FontFace face, bool bold) const;
    // The text as handed to SDL_ttf for this style (the pixel face without ligatures).
    std::string Shaped(std::string_view utf8, const TextStyle& style) const;
    _TTF_Font* Font(const TextStyle& style);

    bool ttfReady_ = false;
    FontFile files_[kFileCount];
    std::string error_;
    float scale_ = 1;
    unsigned long useCounter_ = 0;
    std::map<FontKey, OpenFont> open_;
    ApproxTextMeasurer approx_;
};

}  // namespace engine
