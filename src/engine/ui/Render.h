#pragma once
// What the widgets need from a renderer, in logical canvas units (540 x 960, y down).
// The SDL backend implements it; tests use a recording one. No platform type appears here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA image. Pixel art from content/ is loaded into these; backends upload them on first use and
// may cache by id (unique per loaded sprite).
struct Sprite {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row-major from the top-left
    // Nine-slice borders in pixels (left, top, right, bottom): panels and buttons stretch their middle.
    int borderL = 0, borderT = 0, borderR = 0, borderB = 0;
    uint64_t id = 0;
    bool sliced() const { return borderL || borderT || borderR || borderB; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

enum class FontFace { Ui, Pixel };

struct TextStyle {
    float size = 24;  // pixel height of the font in canvas units
    Color color = Color::White();
    bool bold = false;
    FontFace face = FontFace::Ui;
};

class ITextMeasurer {
  public:
    virtual ~ITextMeasurer() = default;
    // Advance width of one line of UTF-8 text (no newlines).
    virtual float Width(std::string_view utf8, const TextStyle& style) = 0;
    virtual float LineHeight(const TextStyle& style) = 0;
};

// A measurer without fonts, for tests and the headless mode: fixed advance per code point.
class ApproxTextMeasurer : public ITextMeasurer {
  public:
    float Width(std::string_view utf8, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override { return style.size * 1.25f; }
};

class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;
    // A rectangle given in the local space of m (m maps local units to canvas units).
    virtual void FillRect(const Affine2& m, Rect local, Color color) = 0;
    // The part uv (in 0..1 of the sprite) drawn into local rect dst, tinted.
    virtual void DrawSprite(const Sprite& sprite, const Affine2& m, Rect dst, Rect uv, Color tint) = 0;
    // One line of text with its top-left at origin (local space of m).
    virtual void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& m, Vec2 origin) = 0;
    // Clip rectangles in canvas units; nested clips intersect.
    virtual void PushClip(Rect canvasRect) = 0;
    virtual void PopClip() = 0;
    virtual ITextMeasurer& measurer() = 0;
};

}  // namespace engine
