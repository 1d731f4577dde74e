/*
 * Draws sprites, filled rectangles and text given in canvas units, by mapping them to screen
 * pixels through the viewport and handing them to SDL. Fills, sprites and text textures all go
 * through DrawQuad, which picks a plain rectangle copy or two triangles. Between BeginSignature
 * and EndSignature the same calls hash what they would draw and send nothing to SDL, so the
 * signing branches have to follow the same decisions as the drawing ones. Sprite textures are
 * cached by id, text lines by a key in a least-recently-used list, and both caches own their
 * textures. The bottom of the clip stack is the whole canvas, and BeginFrame and BeginSignature
 * both reset the stack to it.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlFonts.h"

namespace engine {

// Picks one scale for both axes and centres the canvas, leaving bars on the longer side. For a 540
// x 960 canvas on 1200 x 1920 pixels the ratios are 2.22 and 2, so the scale is 2 and offsetX is
// (1200 - 1080) / 2 = 60.
CanvasViewport CanvasViewport::Fit(Vec2 canvas, int windowW, int windowH, int pixelW, int pixelH) {
    CanvasViewport v;
    v.canvas = canvas;
    // At least 1 each, because WindowToCanvas divides by the window size.
    v.windowW = std::max(windowW, 1);
    v.windowH = std::max(windowH, 1);
    v.pixelW = std::max(pixelW, 1);
    v.pixelH = std::max(pixelH, 1);
    float fit = 1;
    if (canvas.x > 0 && canvas.y > 0) fit = std::min(v.pixelW / canvas.x, v.pixelH / canvas.y);
    float whole = std::floor(fit);
    // A whole factor gives canvas pixels of equal size, so it wins when it is close enough to the
    // full fit. Below a fit of 1 the floor is 0 and the fraction is used.
    v.scale = (whole >= 1 && whole >= fit * kIntegerFit) ? whole : fit;
    // A minimised window reports a few pixels; keep the mapping finite.
    v.scale = std::max(v.scale, 1e-3f);
    // Whole-pixel offsets keep the canvas grid on the screen grid.
    v.offsetX = std::floor((v.pixelW - canvas.x * v.scale) / 2);
    v.offsetY = std::floor((v.pixelH - canvas.y * v.scale) / 2);
    return v;
}

// Window points become drawable pixels first (the two differ on high-DPI displays), then canvas
// units. Nothing is clamped: with scale 2 and offsetX 60, a point at the window's left edge gives
// x = -30, so callers can tell the bars from the canvas.
Vec2 CanvasViewport::WindowToCanvas(float x, float y) const {
    float px = x * static_cast<float>(pixelW) / windowW;
    float py = y * static_cast<float>(pixelH) / windowH;
    return {(px - offsetX) / scale, (py - offsetY) / scale};
}

// Rounds the two corners, not the size, so neighbours share an edge. At 1.5 pixels a unit and no
// offset, the unit squares at x = 0 and x = 1 span pixels 0..2 and 2..3.
PixelRect CanvasViewport::CanvasRectToPixels(Rect r) const {
    Vec2 a = CanvasToPixels({r.x, r.y});
    Vec2 b = CanvasToPixels({r.x + r.w, r.y + r.h});
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

// Clamped first so that a value outside 0..1 cannot wrap round in the byte; 0.5 becomes 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// An exact test: the slightest rotation or skew fails it. A mirrored matrix passes, which is why
// DrawQuad checks the signs of a and d as well.
bool AxisAligned(const Affine2& m) {
    return m.b == 0 && m.c == 0;
}

// Signature words: the bits of a float, an SDL rectangle, a colour's bytes, a string.
uint64_t Bits(float f) {
    // Fills only the low 32 bits, so two floats fit in one signature word.
    return std::bit_cast<uint32_t>(f);
}

uint64_t Word(const SDL_Rect& r) {
    // Each field goes through uint16_t so that a negative coordinate cannot spill its sign bits
    // over the others: x = -1 becomes 0xFFFF in the top 16 bits.
    return (static_cast<uint64_t>(static_cast<uint16_t>(r.x)) << 48) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.y)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.w)) << 16) | static_cast<uint16_t>(r.h);
}

uint64_t Word(SDL_Color c) {
    return (static_cast<uint64_t>(c.r) << 24) | (static_cast<uint64_t>(c.g) << 16) |
           (static_cast<uint64_t>(c.b) << 8) | c.a;
}

uint64_t HashBytes(const void* data, size_t size) {
    // FNV-1a: texts and the odd sprite without an id.
    uint64_t h = 0xcbf29ce484222325ULL;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

// What a signature word says it is, so a fill cannot pass for a blit with the same numbers.
enum SignTag : uint64_t { kSignFill = 1, kSignCopy, kSignGeometry, kSignClip, kSignText, kSignFrame };

// Builds keys such as "Pb24:Score". The colon ends the number, so size 2 with the text "4x"
// differs from size 24 with "x".
std::string TextKey(std::string_view utf8, const TextStyle& style, int pixelSize) {
    // Colour is not part of the key: lines are rendered white and tinted when drawn.
    std::string key;
    // Room for two letters, the longest int (11 characters) and the colon, so the key is allocated
    // once at most.
    key.reserve(utf8.size() + 16);
    key += style.face == FontFace::Pixel ? 'P' : 'U';
    key += style.bold ? 'b' : 'r';
    key += std::to_string(pixelSize);
    key += ':';
    key += utf8;
    return key;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Decides whether UploadScale enlarges small sprites. If SDL cannot describe the renderer, it
    // is treated as accelerated.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    clips_.push_back({0, 0, viewport_.canvas.x, viewport_.canvas.y});
    fonts_.SetScale(viewport_.scale);
}

// Needs the SDL_Renderer still alive; SdlPlatform's destructor keeps that order.
SdlRenderer::~SdlRenderer() {
    DropTextures();
}

// Throws away pushed clips, since their pixel rectangles belong to the old mapping. Call it
// outside any PushClip / PopClip pair, or the later PopClip finds nothing to pop.
void SdlRenderer::SetViewport(const CanvasViewport& viewport) {
    viewport_ = viewport;
    fonts_.SetScale(viewport_.scale);
    clips_.assign(1, {0, 0, viewport_.canvas.x, viewport_.canvas.y});
    ApplyClip();
}

void SdlRenderer::BeginFrame(Color clear) {
    // A clip left over from earlier drawing would cut the canvas fill below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The whole output goes black for the letterbox bars, then the canvas area alone is filled
    // with the clear colour.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    clips_.assign(1, {0, 0, viewport_.canvas.x, viewport_.canvas.y});
    PixelRect c = viewport_.CanvasRectToPixels(clips_[0]);
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_Color k = ToSdl(clear);
    // Blending is off so the clear colour replaces the black under it even when it is not opaque.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyClip();
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(renderer_);
}

// ShowFrame runs the same draw callback here and, if the result differs, again between BeginFrame
// and EndFrame. A callback that draws something else the second time would leave a signature that
// does not match the screen.
void SdlRenderer::BeginSignature(Color clear) {
    signing_ = true;
    signature_ = 0;
    clips_.assign(1, {0, 0, viewport_.canvas.x, viewport_.canvas.y});
    Sign(kSignFrame);
    // Viewport and clear colour go in first: they change the picture even when every draw call
    // stays the same.
    Sign((static_cast<uint64_t>(viewport_.pixelW) << 32) | static_cast<uint32_t>(viewport_.pixelH));
    Sign((Bits(viewport_.scale) << 32) | Bits(viewport_.offsetX));
    Sign((Bits(viewport_.offsetY) << 32) | Word(ToSdl(clear)));
    ApplyClip();
}

// Only the clip stack is reset. SDL's own clip was never touched while signing, and BeginFrame
// sets it anew.
uint64_t SdlRenderer::EndSignature() {
    signing_ = false;
    clips_.assign(1, {0, 0, viewport_.canvas.x, viewport_.canvas.y});
    return signature_;
}

void SdlRenderer::Sign(uint64_t value) {
    // A 64-bit mix: a changed frame that hashes like the last one is out of reach.
    signature_ ^= value + 0x9e3779b97f4a7c15ULL + (signature_ << 6) + (signature_ >> 2);
    // Multiplying by an odd number loses no bits. With the shifts above, which mix in the earlier
    // state, it makes the order of words count, as draw order does on screen.
    signature_ *= 0xff51afd7ed558ccdULL;
}

// Has to follow every change of clips_ or of the viewport. While signing, the clip is hashed in
// place of being set, because the same draws under another clip give another picture.
void SdlRenderer::ApplyClip() {
    PixelRect c = viewport_.CanvasRectToPixels(clips_.back());
    SDL_Rect r{c.x, c.y, c.w, c.h};
    if (signing_) {
        Sign(kSignClip);
        Sign(Word(r));
        return;
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(Rect canvasRect) {
    // Intersected with the current clip, so a nested clip can narrow the visible area but not
    // widen it.
    clips_.push_back(clips_.back().Intersection(canvasRect));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    // The bottom entry must stay, as ApplyClip and PushClip read clips_.back() without checking. A
    // surplus pop is logged and ignored.
    if (clips_.size() <= 1) {
        Log::Warning("PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

ITextMeasurer& SdlRenderer::measurer() {
    return fonts_;
}

// Expects an axis-aligned matrix with positive scales, which DrawQuad checks. True means the quad
// is dealt with, even if nothing was visible; false asks the caller to use triangles.
bool SdlRenderer::DrawRectangle(const TextureRef& tex, const Affine2& m, Rect local, Rect uv, SDL_Color k) {
    Vec2 p0 = viewport_.CanvasToPixels(m.Apply({local.x, local.y}));
    Vec2 p2 = viewport_.CanvasToPixels(m.Apply({local.x + local.w, local.y + local.h}));
    SDL_Rect dst{static_cast<int>(std::round(p0.x)), static_cast<int>(std::round(p0.y)), 0, 0};
    dst.w = static_cast<int>(std::round(p2.x)) - dst.x;
    dst.h = static_cast<int>(std::round(p2.y)) - dst.y;
    // Nothing left after rounding, such as a strip from 10.1 to 10.4. Returning true keeps it from
    // being tried again as triangles.
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (!tex.textured()) {
        if (signing_) {
            Sign(kSignFill);
            Sign(Word(dst));
            Sign(Word(k));
            return true;
        }
        // An opaque fill needs no blending: a straight fill of the pixels.
        SDL_SetRenderDrawBlendMode(renderer_, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    const int tw = tex.width, th = tex.height;
    // The source in texels of the uploaded texture: uv.x 0.25 and uv.w 0.5 on a width of 64 give
    // texels 16 to 48.
    SDL_Rect src{static_cast<int>(std::round(uv.x * tw)), static_cast<int>(std::round(uv.y * th)), 0, 0};
    src.w = static_cast<int>(std::round((uv.x + uv.w) * tw)) - src.x;
    src.h = static_cast<int>(std::round((uv.y + uv.h) * th)) - src.y;
    // A source under one texel, or a mirrored one with a negative uv size, cannot be an SDL_Rect
    // copy; triangles take fractional and reversed coordinates.
    if (src.w <= 0 || src.h <= 0) return false;
    if (signing_) {
        Sign(kSignCopy);
        Sign(tex.identity);
        Sign(Word(src));
        Sign(Word(dst));
        Sign(Word(k));
        return true;
    }
    // Tint and alpha stay on the texture after the draw, so each copy sets its own.
    SDL_SetTextureColorMod(tex.texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex.texture, k.a);
    SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
    return true;
}

// Takes what DrawRectangle cannot: rotated, skewed or mirrored quads and sources smaller than a
// texel.
void SdlRenderer::DrawTriangles(const TextureRef& tex, const Affine2& m, Rect local, Rect uv, SDL_Color k,
                                bool snap) {
    // Corners run round the quad from the top left. The texel array and kIndices rely on this
    // order.
    const Vec2 corners[4] = {{local.x, local.y},
                             {local.x + local.w, local.y},
                             {local.x + local.w, local.y + local.h},
                             {local.x, local.y + local.h}};
    const Vec2 texel[4] = {
        {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = viewport_.CanvasToPixels(m.Apply(corners[i]));
        if (snap) p = {std::round(p.x), std::round(p.y)};
        v[i].position = {p.x, p.y};
        v[i].color = k;
        v[i].tex_coord = {texel[i].x, texel[i].y};
    }
    // The exact float bits are signed, so a move of a fraction of a pixel counts as a change here.
    if (signing_) {
        Sign(kSignGeometry);
        Sign(tex.identity);
        Sign(Word(k));
        for (const SDL_Vertex& x : v) {
            Sign((Bits(x.position.x) << 32) | Bits(x.position.y));
            Sign((Bits(x.tex_coord.x) << 32) | Bits(x.tex_coord.y));
        }
        return;
    }
    if (tex.texture) {
        // Triangles take their tint from the vertices alone.
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
    } else {
        // An opaque fill in DrawRectangle may have left blending off.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (SDL_RenderGeometry(renderer_, tex.texture, v, 4, kIndices, 6) != 0) {
        // Logged once per renderer, since a failure would probably repeat every frame.
        if (!geometryErrorLogged_) Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        geometryErrorLogged_ = true;
    }
}

void SdlRenderer::DrawQuad(const TextureRef& tex, const Affine2& m, Rect local, Rect uv, Color color) {
    // Tested before signing too, so an invisible quad does not alter the signature.
    if (local.w == 0 || local.h == 0 || color.a <= 0) return;
    // Axis-aligned quads land on whole pixels: neighbouring tiles share edges exactly, no seams.
    const bool snap = AxisAligned(m);
    const SDL_Color k = ToSdl(color);
    // Plain rectangles and blits: far cheaper than triangles in the software renderer.
    if (snap && m.a > 0 && m.d > 0 && DrawRectangle(tex, m, local, uv, k)) return;
    DrawTriangles(tex, m, local, uv, k, snap);
}

void SdlRenderer::FillRect(const Affine2& m, Rect local, Color color) {
    DrawQuad({}, m, local, {0, 0, 1, 1}, color);
}

// The smallest whole factor that brings the longer side up to kSoftwareMinTextureSide, capped at
// 64. If that minimum were 100, a side of 30 would give (100 + 29) / 30 = 4, so 120 texels.
int SdlRenderer::UploadScale(const Sprite& sprite) const {
    if (!software_) return 1;
    int side = std::max(sprite.width, sprite.height);
    return std::clamp((kSoftwareMinTextureSide + side - 1) / side, 1, 64);
}

SDL_Texture* SdlRenderer::UploadSprite(const Sprite& sprite) {
    // A pixel array shorter than the stated size would be read past its end below. A longer one is
    // accepted and its tail ignored.
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() < static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height)) {
        Log::Error("Sprite \"" + sprite.name + "\" has no pixels for its size " +
                   std::to_string(sprite.width) + " x " + std::to_string(sprite.height));
        return nullptr;
    }
    const int k = UploadScale(sprite);
    const int w = sprite.width * k, h = sprite.height * k;
    std::vector<uint32_t> scaled;
    const uint32_t* pixels = sprite.pixels.data();
    if (k > 1) {
        // Each source pixel becomes a k x k block: with k = 3, columns 0 to 2 all read source
        // column 0. Texture coordinates are fractions, so callers' uv values still fit.
        scaled.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                scaled[static_cast<size_t>(y) * w + x] =
                    sprite.pixels[static_cast<size_t>(y / k) * sprite.width + x / k];
        pixels = scaled.data();
    }
    // 0xRRGGBBAA words are exactly SDL's packed RGBA8888, whatever the byte order.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error("Sprite \"" + sprite.name + "\" could not be uploaded: " + SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(t, nullptr, pixels, w * 4) != 0) {
        Log::Error("Sprite \"" + sprite.name + "\" could not be uploaded: " + SDL_GetError());
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// When *temporary comes back true the caller must destroy the texture; otherwise the cache owns
// it.
SDL_Texture* SdlRenderer::SpriteTextureFor(const Sprite& sprite, bool* temporary) {
    *temporary = false;
    if (sprite.id == 0) {
        // No identity to cache by: upload for this one draw.
        *temporary = true;
        return UploadSprite(sprite);
    }
    auto it = sprites_.find(sprite.id);
    if (it != sprites_.end()) {
        // Only a change of size is noticed here. New pixels under the same id and size keep the
        // old texture until ForgetSprite or DropTextures.
        if (it->second.width == sprite.width && it->second.height == sprite.height) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        sprites_.erase(it);
    }
    // A failed upload is remembered (as null) so it is logged once, not every frame.
    SDL_Texture* t = UploadSprite(sprite);
    sprites_[sprite.id] = {t, sprite.width, sprite.height};
    return t;
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Affine2& m, Rect dst, Rect uv, Color tint) {
    if (dst.w == 0 || dst.h == 0 || tint.a <= 0) return;
    // DrawQuad needs the size as uploaded, enlargement included, to turn uv into texels.
    const int k = UploadScale(sprite);
    if (signing_) {
        // Such a sprite gets no texture when drawing, so it adds nothing to the signature either.
        if (sprite.width <= 0 || sprite.height <= 0) return;
        // Without an id the pixels are the identity.
        const uint64_t identity =
            sprite.id != 0 ? sprite.id
                           : HashBytes(sprite.pixels.data(), sprite.pixels.size() * sizeof(uint32_t)) | 1;
        // Signs without uploading anything. Pixels changed under an unchanged id leave the
        // signature as it was, so ShowFrame would not redraw for them. The | 1 above keeps a hash
        // from being 0, which stands for no id.
        DrawQuad({nullptr, identity, sprite.width * k, sprite.height * k}, m, dst, uv, tint);
        return;
    }
    bool temporary = false;
    SDL_Texture* t = SpriteTextureFor(sprite, &temporary);
    if (!t) return;
    DrawQuad({t, 0, sprite.width * k, sprite.height * k}, m, dst, uv, tint);
    // SDL flushes queued draws that use a texture before destroying it.
    if (temporary) SDL_DestroyTexture(t);
}

// Needed before a sprite's new pixels can be uploaded under its old id. An unknown id is ignored.
void SdlRenderer::ForgetSprite(uint64_t spriteId) {
    auto it = sprites_.find(spriteId);
    if (it == sprites_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    sprites_.erase(it);
}

// The result belongs to the cache and may be evicted by the next call that adds a line, so use it
// at once. Null means the line could not be rendered or uploaded; that is not remembered, and the
// next draw tries again.
const SdlRenderer::TextTexture* SdlRenderer::TextTextureFor(std::string_view utf8, const TextStyle& style) {
    std::string key = TextKey(utf8, style, fonts_.PixelSize(style));
    auto found = textIndex_.find(key);
    if (found != textIndex_.end()) {
        // Moves the entry to the front as the most recent. splice relinks the list node, so the
        // iterator held in textIndex_ stays valid.
        textLru_.splice(textLru_.begin(), textLru_, found->second);
        return &*found->second;
    }
    SurfacePtr surface = fonts_.RenderLine(utf8, style);
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface.get());
    int w = surface->w, h = surface->h;
    if (!t) {
        Log::Error(std::string("Text texture could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Rotated or scaled DejaVu reads better smoothed; the pixel font keeps its hard edges.
    SDL_SetTextureScaleMode(t, style.face == FontFace::Pixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Makes room before inserting, so the list does not grow past kTextCacheSize.
    if (textLru_.size() >= kTextCacheSize) {
        TextTexture& oldest = textLru_.back();
        SDL_DestroyTexture(oldest.texture);
        // Must precede pop_back, which destroys the key this refers to.
        textIndex_.erase(oldest.key);
        textLru_.pop_back();
    }
    textLru_.push_front({key, t, w, h});
    textIndex_[key] = textLru_.begin();
    return &textLru_.front();
}

// Does not count as a use, so the eviction order is unchanged. DrawText folds the matrix scale
// into the font size before looking up, so scaled text is found only under its scaled size.
bool SdlRenderer::textCached(std::string_view utf8, const TextStyle& style) const {
    return textIndex_.count(TextKey(utf8, style, fonts_.PixelSize(style))) > 0;
}

void SdlRenderer::DrawText(std::string_view utf8, const TextStyle& styleIn, const Affine2& mIn,
                           Vec2 originIn) {
    if (utf8.empty() || styleIn.color.a <= 0 || !mIn.Invertible()) return;
    // Text under a scaled parent is rendered at the size it shows at, not stretched from a small one:
    // fold the matrix's scale into the font size and draw with the scale taken out.
    TextStyle style = styleIn;
    Affine2 m = mIn;
    Vec2 origin = originIn;
    // The square root of the area scale: 2 for a plain doubling, 1 for a pure rotation. An uneven
    // scale of 4 by 1 also gives 2, and the matrix keeps the remaining 2 by 0.5.
    const float k = std::sqrt(std::fabs(mIn.a * mIn.d - mIn.b * mIn.c));
    if (k > 0 && std::fabs(k - 1) > 1e-3f) {
        // With k = 2, size 20 becomes 40 and an origin of (10, 5) becomes (20, 10), while the
        // matrix is halved, so the text lands on the same spot.
        style.size = styleIn.size * k;
        m = mIn * Affine2::Scale(1 / k, 1 / k);
        origin = {originIn.x * k, originIn.y * k};
    }
    float s = viewport_.scale;
    const bool unscaled = std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d - 1) < 1e-4f && AxisAligned(m);
    if (signing_) {
        // The texture follows from its key alone; where it lands follows from the rest.
        const std::string key = TextKey(utf8, style, fonts_.PixelSize(style));
        Sign(kSignText);
        Sign(HashBytes(key.data(), key.size()));
        // Signed separately because the key leaves colour out.
        Sign(Word(ToSdl(style.color)));
        // Unscaled text is drawn at a rounded position, so the rounded one is signed: a drift from
        // 10.1 to 10.4 pixels causes no redraw.
        if (unscaled) {
            Vec2 p = viewport_.CanvasToPixels(m.Apply(origin));
            Sign((Bits(std::round(p.x)) << 32) | Bits(std::round(p.y)));
        } else {
            // Here the position is not rounded first, so the full matrix and origin count. They
            // can stay in canvas units because BeginSignature has signed the viewport.
            Sign((Bits(m.a) << 32) | Bits(m.b));
            Sign((Bits(m.c) << 32) | Bits(m.d));
            Sign((Bits(m.tx) << 32) | Bits(m.ty));
            Sign((Bits(origin.x) << 32) | Bits(origin.y));
        }
        return;
    }
    const TextTexture* text = TextTextureFor(utf8, style);
    if (!text) return;
    const TextureRef tex{text->texture, 0, text->width, text->height};
    if (unscaled) {
        // Unscaled text: its texels go 1:1 onto whole screen pixels, as sharp as the font renders.
        Vec2 p = viewport_.CanvasToPixels(m.Apply(origin));
        p = {std::round(p.x), std::round(p.y)};
        // Turns the whole-pixel position back into canvas units so that DrawQuad arrives at the
        // same pixel. At scale 2 with no offset, pixel 41 becomes 20.5 and a 30-pixel texture 15
        // units wide.
        Rect local{(p.x - viewport_.offsetX) / s, (p.y - viewport_.offsetY) / s, text->width / s,
                   text->height / s};
        DrawQuad(tex, Affine2{}, local, {0, 0, 1, 1}, style.color);
        return;
    }
    // The texture is measured in screen pixels, hence the division by the viewport scale.
    DrawQuad(tex, m, {origin.x, origin.y, text->width / s, text->height / s}, {0, 0, 1, 1}, style.color);
}

// Both text containers must be emptied together, as textIndex_ holds iterators into textLru_.
// Later draws fill the caches again, and sprites whose upload had failed get another try.
void SdlRenderer::DropTextures() {
    for (auto& [id, s] : sprites_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    sprites_.clear();
    for (TextTexture& t : textLru_)
        SDL_DestroyTexture(t.texture);
    textLru_.clear();
    textIndex_.clear();
}

// Reads the whole output, letterbox bars included, as 0xRRGGBBAA words in rows from the top. The
// three results are written only on success and must not be null; error may be.
bool SdlRenderer::ReadPixels(int* width, int* height, std::vector<uint32_t>* rgba, std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = std::string("No render target to read: ") + SDL_GetError();
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), w * 4) != 0) {
        if (error) *error = std::string("Reading the screen failed: ") + SDL_GetError();
        return false;
    }
    // What the player sees is opaque, whatever alpha the window surface keeps.
    for (uint32_t& p : pixels)
        p |= 0xFFu;
    *width = w;
    *height = h;
    *rgba = std::move(pixels);
    return true;
}

// No file is written when the read fails; *error then comes from ReadPixels, otherwise from
// WritePng.
bool SdlRenderer::SaveScreenshot(const std::string& pngPath, std::string* error) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!ReadPixels(&w, &h, &pixels, error)) return false;
    return WritePng(pngPath, w, h, pixels, error);
}

}  // namespace engine
