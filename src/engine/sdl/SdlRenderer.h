#pragma once
// IRenderer on an SDL_Renderer. The canvas is drawn straight into window pixels (no SDL logical size),
// so text can be rasterised at the real pixel size and stays sharp at any window scale.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

class SdlFonts;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(PixelRect, PixelRect) = default;
};

// Where the logical canvas sits in the window: a uniform scale and a centred offset, the rest black
// bars. Pure arithmetic so the mapping can be tested without a window.
//
// Scale choice: the largest scale that fits is s = min(pixelW / canvasW, pixelH / canvasH). When its
// whole part k >= 1 keeps at least kIntegerFit of that size, k is used, so every art pixel covers the
// same number of screen pixels; otherwise (small windows, or k would waste too much screen) s is used
// as is. Either way sampling is nearest, so art stays crisp; only a fractional scale makes some art
// pixels one screen pixel wider than others.
struct CanvasViewport {
    static constexpr float kIntegerFit = 0.9f;

    Vec2 canvas{540, 960};
    int windowW = 540, windowH = 960;  // window size in points (what mouse events use)
    int pixelW = 540, pixelH = 960;    // drawable size in pixels (larger on high-DPI screens)
    float scale = 1;                   // screen pixels per canvas unit
    float offsetX = 0, offsetY = 0;    // canvas origin in pixels

    static CanvasViewport Fit(Vec2 canvas, int windowW, int windowH, int pixelW, int pixelH);

    // Window points (mouse) to canvas units; may fall outside the canvas (in the bars).
    Vec2 WindowToCanvas(float x, float y) const;
    Vec2 CanvasToPixels(Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
    bool InCanvas(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < canvas.x && p.y < canvas.y; }
    // Whole pixels covered by a canvas rectangle (edges rounded to the nearest pixel).
    PixelRect CanvasRectToPixels(Rect r) const;
};

class SdlRenderer final : public IRenderer {
  public:
    static constexpr std::size_t kTextCacheSize = 256;
    // SDL's software rasteriser maps texture coordinates coarsely on tiny textures (a turned 2 x 2
    // sprite shows one texel), so there small sprites are uploaded at a whole multiple of their size
    // until a side reaches this; nearest sampling makes that look the same.
    static constexpr int kSoftwareMinTextureSide = 128;

    // Draws with renderer (not owned); text goes through fonts (not owned).
    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    // After a window resize; also hands the new scale to the fonts.
    void SetViewport(const CanvasViewport& viewport);
    const CanvasViewport& viewport() const { return viewport_; }

    // Black bars, the canvas filled with clear, and the clip reset to the canvas.
    void BeginFrame(Color clear) override;
    void EndFrame() override;

    // A frame's signature instead of the frame: between these two calls nothing reaches SDL, and each
    // call is folded into a hash of what it would have sent (rectangles in whole pixels, colours in
    // bytes, which sprite or text it would have used). Two frames with the same signature put the same
    // pixels on the screen, so an unchanged one need not be drawn; a move too small to reach another
    // pixel changes nothing.
    void BeginSignature(Color clear);
    uint64_t EndSignature();
    bool signing() const { return signing_; }
    void FillRect(const Affine2& m, Rect local, Color color) override;
    void DrawSprite(const Sprite& sprite, const Affine2& m, Rect dst, Rect uv, Color tint) override;
    void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& m, Vec2 origin) override;
    void PushClip(Rect canvasRect) override;
    void PopClip() override;
    ITextMeasurer& measurer() override;

    // The current render target, 0xRRGGBBAA rows from the top-left, opaque. Read it after the frame's
    // last draw and before EndFrame: after presenting, some drivers leave the back buffer undefined.
    bool ReadPixels(int* width, int* height, std::vector<uint32_t>* rgba, std::string* error);
    // ReadPixels written to a PNG file.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);

    // Textures are gone after a render device reset; they are uploaded again on next use.
    void DropTextures();
    // The sprite is no longer needed (or its pixels changed): its texture is released.
    void ForgetSprite(uint64_t spriteId);

    std::size_t cachedSpriteCount() const { return sprites_.size(); }
    std::size_t cachedTextCount() const { return textLru_.size(); }
    bool textCached(std::string_view utf8, const TextStyle& style) const;

  private:
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct TextTexture {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
    };
    // What a quad samples: nothing (a fill) or a texture of that size; while signing, only the
    // texture's identity.
    struct TextureRef {
        SDL_Texture* texture = nullptr;
        uint64_t identity = 0;
        int width = 0, height = 0;
        bool textured() const { return texture || identity; }
    };

    // Whole texels per sprite pixel of a sprite's texture.
    int UploadScale(const Sprite& sprite) const;
    SDL_Texture* UploadSprite(const Sprite& sprite);
    SDL_Texture* SpriteTextureFor(const Sprite& sprite, bool* temporary);
    const TextTexture* TextTextureFor(std::string_view utf8, const TextStyle& style);
    void DrawQuad(const TextureRef& texture, const Affine2& m, Rect local, Rect uv, Color color);
    // An unrotated, unmirrored quad as a rectangle fill or a blit; false when it takes triangles after all.
    bool DrawRectangle(const TextureRef& texture, const Affine2& m, Rect local, Rect uv, SDL_Color color);
    // Any quad as two triangles, on whole pixels when it is axis-aligned.
    void DrawTriangles(const TextureRef& texture, const Affine2& m, Rect local, Rect uv, SDL_Color color,
                       bool snap);
    void ApplyClip();
    void Sign(uint64_t value);

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    CanvasViewport viewport_;
    std::vector<Rect> clips_;  // canvas units; clips_[0] is the canvas itself
    bool geometryErrorLogged_ = false;
    bool software_ = false;
    bool signing_ = false;
    uint64_t signature_ = 0;

    std::unordered_map<uint64_t, SpriteTexture> sprites_;
    // Most recently used first.
    std::list<TextTexture> textLru_;
    std::unordered_map<std::string, std::list<TextTexture>::iterator> textIndex_;
};

}  // namespace engine
