/*
 * Finds TrueType files, opens them through SDL_ttf at the pixel size a style needs, and measures
 * and draws text with them. The constructor probes the files and marks the usable ones; from then
 * on Font() picks a file for a style and opens it or takes it from the cache in open_. Sizes are
 * multiplied by scale_ on the way in and measurements divided by it on the way out, so callers
 * work in canvas units. Width and RenderLine hand SDL_ttf the same Shaped() text, which keeps
 * measured and drawn widths in step. The cache owns the fonts, and a later Font() call may close
 * one, so a pointer is used at once and not kept.
 */
#include "engine/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

constexpr const char* kFontsRoot = "/usr/share/fonts";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDotGothic = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";

// An empty prefix matches everything. The casts matter: std::tolower is undefined for the negative
// values a plain char can hold, as in UTF-8 names.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The size test has to come first, because the subtraction would wrap round for a name shorter
// than the suffix.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && StartsWithNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == 0xA0;
}

// A joiner before one of these would part the accent from the letter it sits on.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF);
}

}  // namespace

// "fi a" becomes f, joiner, i, space, a: 4 bytes grow to 7. Spaces get no joiner on either side,
// and a joiner already in the text is not doubled.
std::string WithoutLigatures(std::string_view utf8) {
    // SDL_ttf shapes with HarfBuzz and offers no switch for "liga"; the pixel face's ligatures (fi, fl)
    // are one narrow glyph, so a zero width non-joiner between letters keeps every letter its own.
    constexpr std::string_view kZwnj = "\xE2\x80\x8C";
    std::string out;
    out.reserve(utf8.size() * 2);
    // Starting as a space keeps a joiner from leading the text.
    char32_t previous = ' ';
    for (std::size_t i = 0; i < utf8.size();) {
        const engine::utf8::CodePoint decoded = engine::utf8::Decode(utf8, i);
        const char32_t c = decoded.value;
        const std::size_t n = decoded.length;
        if (!IsSpace(previous) && previous != 0x200C && !IsSpace(c) && c != 0x200C && !IsCombiningMark(c))
            out += kZwnj;
        out.append(utf8.substr(i, n));
        previous = c;
        i += n;
    }
    return out;
}

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

// The error_code overloads make a missing or unreadable root give an empty result where the plain
// ones would throw.
std::string FindFontFile(const std::string& root, std::string_view stem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Font trees are shallow (root/format/family/file); a bounded walk keeps start-up quick.
    constexpr int kMaxDepth = 3;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) return {};
    std::vector<std::string> found;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Entries directly in root have depth 0, so root/a/b/c/file.ttf (depth 3) is still looked
        // at, while a directory at that depth is not entered.
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        // A failed check skips this one entry; the next increment overwrites ec, so the walk goes
        // on.
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (StartsWithNoCase(name, stem) && EndsWithNoCase(name, ".ttf"))
            found.push_back(it->path().string());
    }
    if (found.empty()) return {};
    // Directory order is arbitrary: prefer the regular cut, then the plainest (shortest) name.
    auto rank = [](const std::string& path) {
        std::string name = std::filesystem::path(path).filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Tuples compare left to right and false sorts before true: "DotGothic16-Regular.ttf" (23
        // characters) beats "DotGothic16.ttf" (15) despite its length. The full path settles ties,
        // so the choice does not depend on directory order.
        return std::make_tuple(name.find("regular") == std::string::npos, name.size(), path);
    };
    std::sort(found.begin(), found.end(),
              [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    return found.front();
}

// The DejaVu paths are returned unchecked; LoadFile tests them later. A search happens only when
// the pixel font is not at its usual place.
FontPaths FontPaths::Debian() {
    FontPaths p;
    p.ui = kDejaVu;
    p.uiBold = kDejaVuBold;
    std::error_code ec;
    p.pixel = std::filesystem::is_regular_file(kDotGothic, ec) ? kDotGothic
                                                               : FindFontFile(kFontsRoot, "DotGothic16");
    return p;
}

// When SDL_ttf does not start, no file is marked usable, so Font() returns null and measuring uses
// the approximation. Of the three files only the Ui one sets error_, since the other two have a
// fallback.
SdlFonts::SdlFonts(const FontPaths& paths) {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
        Log::Error(error_);
        return;
    }
    ttfReady_ = true;
    if (!LoadFile(kUi, paths.ui)) {
        error_ = "Font file missing or unreadable: \"" + paths.ui + "\" (no text will be drawn)";
        Log::Error(error_);
    }
    if (!LoadFile(kUiBold, paths.uiBold))
        Log::Warning("Bold font missing or unreadable: \"" + paths.uiBold +
                     "\"; emboldening the regular font");
    if (paths.pixel.empty())
        Log::Warning(
            "Pixel font missing: DotGothic16 not found under /usr/share/fonts (fonts-dotgothic16); "
            "using DejaVu Sans instead");
    else if (!LoadFile(kPixel, paths.pixel))
        Log::Warning("Pixel font missing or unreadable: \"" + paths.pixel + "\"; using DejaVu Sans instead");
}

// Fonts are closed before TTF_Quit, which shuts down the library they depend on. TTF_Quit runs
// only if TTF_Init succeeded.
SdlFonts::~SdlFonts() {
    for (auto& [key, f] : open_)
        TTF_CloseFont(f.font);
    open_.clear();
    if (ttfReady_) TTF_Quit();
}

// The path is stored even when loading fails; usable is what other methods go by, and it is set
// last, after SDL_ttf has opened the file.
bool SdlFonts::LoadFile(FileIndex index, const std::string& path) {
    files_[index].path = path;
    if (path.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0)
        return false;
    // A file that is not a font fails here once, not at every size.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        Log::Error("Not a usable font: \"" + path + "\": " + TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    files_[index].usable = true;
    return true;
}

// Zero, negative, infinite and NaN scales leave the old one in place, because measurements divide
// by scale_. Open fonts can stay: the pixel size is part of their key, so sizes no longer asked
// for age out of the cache.
void SdlFonts::SetScale(float pixelsPerUnit) {
    if (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) scale_ = pixelsPerUnit;
}

int SdlFonts::PixelSize(const TextStyle& style) const {
    float px = style.size * scale_;
    // Written as a negation so that NaN also ends up at 1. Size 15 at scale 1.5 is 22.5 and rounds
    // to 23; the 2048 cap is applied before rounding, which keeps the value within int.
    if (!(px >= 1)) return 1;
    return static_cast<int>(std::lround(std::min(px, 2048.0f)));
}

// Bold pixel text is emboldened by SDL_ttf, as there is no bold pixel file. A pixel style that
// cannot use its file follows the Ui rules and keeps its weight. synthBold is false with the bold
// file, or the text would be thickened twice.
SdlFonts::Resolved SdlFonts::Resolve(FontFace face, bool bold) const {
    if (face == FontFace::Pixel && pixelFaceEnabled_ && files_[kPixel].usable) return {kPixel, bold};
    if (bold && files_[kUiBold].usable) return {kUiBold, false};
    return {kUi, bold};
}

// Gives null whenever the Ui font is unusable, even if the pixel font loaded.
TTF_Font* SdlFonts::Font(const TextStyle& style) {
    if (!ok()) return nullptr;
    Resolved r = Resolve(style.face, style.bold);
    int px = PixelSize(style);
    // Keyed by the resolved file and not the face, so a pixel style that fell back to DejaVu
    // shares its font with a Ui style of the same weight and size.
    FontKey key{r.file, r.synthBold, px};
    ++useCounter_;
    auto it = open_.find(key);
    if (it != open_.end()) {
        it->second.lastUse = useCounter_;
        return it->second.font;
    }
    // Each size reads the file as it needs it: no copy of a 4 MB font stays in memory.
    const FontFile& file = files_[r.file];
    TTF_Font* font = TTF_OpenFont(file.path.c_str(), px);
    if (!font) {
        Log::Error("Font \"" + file.path + "\" at " + std::to_string(px) + " px: " + TTF_GetError());
        return nullptr;
    }
    // The pixel font is drawn on its grid; DejaVu keeps its shapes with light hinting.
    TTF_SetFontHinting(font, r.file == kPixel ? TTF_HINTING_MONO : TTF_HINTING_LIGHT);
    if (r.synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Room is made before the new font goes in, so the map stays within kMaxOpenFonts and the font
    // about to be returned cannot be the one closed.
    if (open_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
    open_[key] = {font, useCounter_};
    return font;
}

namespace {

// An SDL_ttf without HarfBuzz (the web build's) forms no ligatures, and would draw a joiner as a box.
bool ShapesWithHarfBuzz() {
    // Worked out on the first call and kept. SDL_ttf reports version 0.0.0 when built without
    // HarfBuzz.
    static const bool shapes = [] {
        int major = 0, minor = 0, patch = 0;
        TTF_GetHarfBuzzVersion(&major, &minor, &patch);
        return major != 0 || minor != 0 || patch != 0;
    }();
    return shapes;
}

}  // namespace

// Soft hyphens go first, otherwise joiners would be placed around characters that are then
// removed. The test is on the resolved file, so pixel text drawn in DejaVu gets no joiners.
std::string SdlFonts::Shaped(std::string_view utf8, const TextStyle& style) const {
    // A soft hyphen is drawn only where a line breaks (the labels' layout writes "-" there); text that
    // reaches a font whole draws none.
    std::string text = WithoutSoftHyphens(utf8);
    if (Resolve(style.face, style.bold).file == kPixel && ShapesWithHarfBuzz()) return WithoutLigatures(text);
    return text;
}

float SdlFonts::Width(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return 0;
    TTF_Font* font = Font(style);
    if (!font) return approx_.Width(utf8, style);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, Shaped(utf8, style).c_str(), &w, &h) != 0) return approx_.Width(utf8, style);
    // 45 pixels at scale 1.5 are 30 canvas units.
    return w / scale_;
}

// Glyph metrics count up from the baseline and rows count down from the box's top, hence ascent
// minus the metric. With ascent 20, a letter from -4 to 11 covers rows 9 to 24 and one from 0 to
// 15 covers 5 to 20; together 5 to 24, or 2.5 to 12 at scale 2. Without a font the whole line box
// counts as ink.
SdlFonts::Rows SdlFonts::InkRows(std::string_view utf8, const TextStyle& style) {
    TTF_Font* font = Font(style);
    if (!font) return {0, approx_.LineHeight(style)};
    const int ascent = TTF_FontAscent(font);
    int top = 0, bottom = 0;
    bool any = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::CodePoint cp = utf8::Decode(utf8, i);
        i += cp.length;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // Blanks, soft hyphens, and glyphs without metrics or height are passed over, so they do
        // not stretch the rows.
        if (IsSpace(cp.value) || cp.value == 0xAD ||
            TTF_GlyphMetrics32(font, cp.value, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxy <= miny)
            continue;
        top = any ? std::min(top, ascent - maxy) : ascent - maxy;
        bottom = any ? std::max(bottom, ascent - miny) : ascent - miny;
        any = true;
    }
    if (!any) return {};
    return {top / scale_, bottom / scale_};
}

float SdlFonts::LineHeight(const TextStyle& style) {
    TTF_Font* font = Font(style);
    if (!font) return approx_.LineHeight(style);
    return TTF_FontLineSkip(font) / scale_;
}

SurfacePtr SdlFonts::RenderLine(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = Font(style);
    if (!font) return nullptr;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, Shaped(utf8, style).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Error(std::string("Text could not be rendered: ") + TTF_GetError());
        return nullptr;
    }
    // The fixed format puts alpha in the top byte of each 32-bit pixel, which the threshold below
    // relies on. The conversion makes a new surface, so the rendered one is freed whether or not
    // it worked.
    SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(rendered);
    if (!surface) {
        Log::Error(std::string("Text surface could not be converted: ") + SDL_GetError());
        return nullptr;
    }
    if (Resolve(style.face, style.bold).file == kPixel) {
        // Hard edges for the pixel font, also at sizes off its 16 px grid.
        SDL_LockSurface(surface.get());
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is in bytes and may include padding, so the row is found by byte offset
            // before the cast to pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            // Alpha 0x80 and up becomes opaque, 0x7F and below fully transparent. Transparent
            // pixels stay white so that filtering at the edges does not mix in black.
            for (int x = 0; x < surface->w; ++x)
                row[x] = (row[x] >> 24) >= 0x80 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
        SDL_UnlockSurface(surface.get());
    }
    return surface;
}

}  // namespace engine

namespace engine {

// Asks the font that Font() resolves to, so a pixel face drawn in DejaVu answers for DejaVu. The
// size only serves to open a font; without one the answer is false.
bool SdlFonts::HasGlyph(FontFace face, uint32_t codePoint) {
    TextStyle style;
    style.face = face;
    style.size = 16;
    TTF_Font* font = Font(style);
    return font && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

}  // namespace engine
