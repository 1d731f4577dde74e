/*
 * Draws the widget tree in three passes: Prepare lets widgets refresh themselves, Visit recurses
 * through the objects multiplying matrices on the way down, and the overlays it gathered in
 * overlays_ come last. overlays_ is working storage for a single Draw call. Visit pairs its
 * PushClip calls with PopClip around the children, so clips nest as the objects do.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Render.h"

namespace engine {

// Maps all four corners because a rotation can make any of them the extreme: a 100 by 100 square
// centred on the origin and turned 45 degrees gives a box about 141 on a side. The clip is
// therefore larger than a rotated widget itself.
Rect CanvasBounds(const Affine2& m, Rect r) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    Vec2 p = m.Apply(corners[0]);
    float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (int i = 1; i < 4; ++i) {
        p = m.Apply(corners[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

// The enabled widgets of an object, in component order; objects hold a handful of components.
struct Widgets {
    static constexpr size_t kMax = 8;
    // Left uninitialised: only the first count slots hold pointers, so index below count. A ninth
    // enabled widget goes to more[0].
    Widget* inline_[kMax];
    std::vector<Widget*> more;
    size_t count = 0;

    explicit Widgets(const Object* o) {
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (Widget* w = AsWidget(comps[i].get()); w && w->enabled) {
                if (count < kMax)
                    inline_[count] = w;
                else
                    more.push_back(w);
                ++count;
            }
    }
    Widget* operator[](size_t i) const { return i < kMax ? inline_[i] : more[i - kMax]; }
};

}  // namespace

void UiRenderer::Draw(Engine& engine, IRenderer& renderer, SpriteLibrary* sprites) {
    overlays_.clear();
    double time = engine.time.unscaledTime;
    const auto& roots = engine.roots();
    // The whole tree is prepared before anything is drawn, so a BeforeDraw may still change what a
    // widget under an earlier root shows.
    for (size_t i = 0; i < roots.size(); ++i)
        Prepare(roots[i]);
    for (size_t i = 0; i < roots.size(); ++i)
        Visit(roots[i], Affine2{}, renderer, sprites, time);
    for (const PendingOverlay& p : overlays_) {
        DrawContext ctx{renderer, p.world, sprites, time};
        p.overlay->DrawOverlay(ctx);
    }
    overlays_.clear();
}

void UiRenderer::Prepare(Object* o) {
    if (!o->activeInHierarchy()) return;
    // Index loops here and below: a widget's call never adds components, but it must not invalidate
    // us if it did.
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (Widget* w = AsWidget(comps[i].get()); w && w->enabled) w->BeforeDraw();
    const auto& kids = o->children();
    for (size_t i = 0; i < kids.size(); ++i)
        Prepare(kids[i]);
}

void UiRenderer::Visit(Object* o, const Affine2& parentWorld, IRenderer& renderer, SpriteLibrary* sprites,
                       double time) {
    if (!o->activeInHierarchy()) return;
    Affine2 world = parentWorld * o->LocalMatrix();
    const Widgets widgets(o);
    int clips = 0;
    for (size_t i = 0; i < widgets.count; ++i) {
        Widget* w = widgets[i];
        DrawContext ctx{renderer, world, sprites, time};
        w->Draw(ctx);
        if (IOverlay* ov = w->overlay(); ov && ov->OverlayVisible()) overlays_.push_back({ov, world});
    }
    const auto& kids = o->children();
    // Each clipping widget adds its own clip, counted so that the same number is popped; an object
    // without children skips the push.
    for (size_t i = 0; i < widgets.count && !kids.empty(); ++i) {
        if (!widgets[i]->clipsChildren) continue;
        renderer.PushClip(CanvasBounds(world, widgets[i]->LocalRect()));
        ++clips;
    }
    for (size_t i = 0; i < kids.size(); ++i)
        Visit(kids[i], world, renderer, sprites, time);
    for (int i = 0; i < clips; ++i)
        renderer.PopClip();
    for (size_t i = 0; i < widgets.count; ++i) {
        DrawContext ctx{renderer, world, sprites, time};
        widgets[i]->DrawAfterChildren(ctx);
    }
}

}  // namespace engine
