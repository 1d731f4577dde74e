#pragma once
// Draws the widget tree: roots in order, depth first, active objects only, each widget with its
// object's world matrix, after a first pass that calls every widget's BeforeDraw. A widget that clips its
// children pushes its canvas bounding box around them. Overlays (an open drop-down list) are drawn last,
// above everything and outside every clip. The caller owns BeginFrame/EndFrame, so other layers can be drawn
// around the widgets.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine {

class Engine;
class IRenderer;
class Object;
class SpriteLibrary;

// The logical canvas, in units.
inline constexpr float kCanvasWidth = 540;
inline constexpr float kCanvasHeight = 960;

// A part of a widget that lies above the whole tree: drawn after it and hit-tested before it, ignoring
// the clips of the widget's ancestors. The event system closes it when a press lands outside.
class IOverlay {
  public:
    virtual ~IOverlay() = default;
    virtual bool OverlayVisible() const = 0;
    // ctx.world is the widget's own world matrix.
    virtual void DrawOverlay(DrawContext& ctx) = 0;
    // Canvas point inside the overlay's area; world is the widget's world matrix.
    virtual bool OverlayContains(const Affine2& world, Vec2 canvasPoint) const = 0;
    // A press landed outside every overlay; the press itself goes nowhere else.
    virtual void OnPressOutsideOverlay() = 0;
};

// Axis-aligned canvas box around a local rectangle mapped by m.
Rect CanvasBounds(const Affine2& m, Rect local);

class UiRenderer {
  public:
    void Draw(Engine& engine, IRenderer& renderer, SpriteLibrary* sprites);

  private:
    struct PendingOverlay {
        IOverlay* overlay;
        Affine2 world;
    };
    static void Prepare(Object* o);
    void Visit(Object* o, const Affine2& parentWorld, IRenderer& renderer, SpriteLibrary* sprites,
               double time);
    std::vector<PendingOverlay> overlays_;
};

}  // namespace engine
