/*
 * Draws a sprite or a flat colour into a rectangle. DrawSpriteRect first splits the rectangle into
 * one patch, or up to nine for a sliced sprite, and then cuts each patch at the fill edge, so both
 * kinds share the same fill code. Image only picks the rectangle and the colour.
 */
#include "engine/ui/Image.h"

#include <array>

namespace engine {

namespace {

struct Patch {
    Rect dst;
    Rect uv;
};

// Border sizes in canvas units along one axis, shrunk together when they do not fit.
void FitBorders(float length, float& a, float& b) {
    // Both borders shrink by one factor and keep their ratio: 20 and 40 in a length of 30 become
    // 10 and 20.
    float sum = a + b;
    if (sum > length && sum > 0) {
        float k = length / sum;
        a *= k;
        b *= k;
    }
}

}  // namespace

void DrawSpriteRect(IRenderer& renderer, const Affine2& m, Rect rect, const Sprite* sprite, Color color,
                    float fillAmount, float borderScale) {
    float fill = Clamp01(fillAmount);
    // Written as a negation so that a NaN fill is rejected too.
    if (!(fill > 0) || color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    float cut = rect.x + rect.w * fill;
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) {
        renderer.FillRect(m, {rect.x, rect.y, cut - rect.x, rect.h}, color);
        return;
    }

    std::array<Patch, 9> patches{};
    int count = 0;
    if (!sprite->sliced()) {
        patches[count++] = {rect, {0, 0, 1, 1}};
    } else {
        float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
        float l = sprite->borderL * borderScale, r = sprite->borderR * borderScale;
        float t = sprite->borderT * borderScale, b = sprite->borderB * borderScale;
        FitBorders(rect.w, l, r);
        FitBorders(rect.h, t, b);
        const float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
        const float ys[4] = {rect.y, rect.y + t, rect.y + rect.h - b, rect.y + rect.h};
        // Taken from the unscaled borders, so borders that had to shrink squeeze their art instead
        // of cropping it.
        const float us[4] = {0, sprite->borderL / w, 1 - sprite->borderR / w, 1};
        const float vs[4] = {0, sprite->borderT / h, 1 - sprite->borderB / h, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                // A missing border leaves an empty strip, which is dropped here.
                if (dst.w <= 0 || dst.h <= 0) continue;
                patches[count++] = {dst, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}};
            }
    }

    for (int k = 0; k < count; ++k) {
        Patch p = patches[k];
        if (p.dst.x >= cut) continue;
        if (p.dst.x + p.dst.w > cut) {
            // The patch straddles the fill edge: keep the matching share of its uv.
            float share = (cut - p.dst.x) / p.dst.w;
            // Must precede the change of dst.w: a 40 wide patch cut after 10 keeps a quarter of
            // its uv width.
            p.uv.w *= share;
            p.dst.w = cut - p.dst.x;
        }
        renderer.DrawSprite(*sprite, m, p.dst, p.uv, color);
    }
}

Rect Image::DrawRect() const {
    Rect r = LocalRect();
    if (!preserveAspect || !sprite || sprite->sliced() || sprite->width <= 0 || sprite->height <= 0) return r;
    if (r.w <= 0 || r.h <= 0) return r;
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // A square sprite in a 200 by 100 rectangle is limited by the height: it becomes 100 wide,
    // starting at x = -50, centred on the local origin.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {-w / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, -h / 2, r.w, h};
}

void Image::Draw(DrawContext& ctx) {
    DrawSpriteRect(ctx.renderer, ctx.world, DrawRect(), sprite.get(), color * tint, fillAmount, borderScale);
}

}  // namespace engine
