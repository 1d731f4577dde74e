#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Render.h"

namespace engine {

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

template <class F>
void ForEachWidget(Object* o, F&& f) {
    // Index loop: a Draw never adds components, but it must not invalidate us if it did.
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* w = dynamic_cast<Widget*>(comps[i].get()); w && w->enabled) f(w);
}

}  // namespace

void UiRenderer::Draw(Engine& engine, IRenderer& renderer, SpriteLibrary* sprites) {
    overlays_.clear();
    double time = engine.time.unscaledTime;
    const auto& roots = engine.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        Visit(roots[i], Affine2{}, renderer, sprites, time);
    for (const PendingOverlay& p : overlays_) {
        DrawContext ctx{renderer, p.world, sprites, time};
        p.overlay->DrawOverlay(ctx);
    }
    overlays_.clear();
}

void UiRenderer::Visit(Object* o, const Affine2& parentWorld, IRenderer& renderer, SpriteLibrary* sprites,
                       double time) {
    if (!o->activeInHierarchy()) return;
    Affine2 world = parentWorld * o->LocalMatrix();
    int clips = 0;
    ForEachWidget(o, [&](Widget* w) {
        DrawContext ctx{renderer, world, sprites, time};
        w->Draw(ctx);
        if (auto* ov = dynamic_cast<IOverlay*>(w); ov && ov->OverlayVisible())
            overlays_.push_back({ov, world});
    });
    ForEachWidget(o, [&](Widget* w) {
        if (!w->clipsChildren || o->children().empty()) return;
        renderer.PushClip(CanvasBounds(world, w->LocalRect()));
        ++clips;
    });
    const auto& kids = o->children();
    for (size_t i = 0; i < kids.size(); ++i)
        Visit(kids[i], world, renderer, sprites, time);
    for (int i = 0; i < clips; ++i)
        renderer.PopClip();
    ForEachWidget(o, [&](Widget* w) {
        DrawContext ctx{renderer, world, sprites, time};
        w->DrawAfterChildren(ctx);
    });
}

}  // namespace engine
