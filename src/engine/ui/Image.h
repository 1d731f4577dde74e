#pragma once
// A sprite or a flat colour filling the widget's rectangle, optionally only its left part (progress
// bars) and, for sliced sprites, as nine patches whose borders keep their pixel size.
#include "engine/ui/Render.h"
#include "engine/ui/Widget.h"

namespace engine {

// Draws `sprite` (or a flat rectangle when null) into `rect`, cut at `fillAmount` of its width from the
// left. Sliced sprites keep their borders at `borderScale` canvas units per pixel, shrunk only when the
// rectangle is too small for them. Shared by the widgets that draw backgrounds.
void DrawSpriteRect(IRenderer& renderer, const Affine2& m, Rect rect, const Sprite* sprite, Color color,
                    float fillAmount = 1.0f, float borderScale = 3.0f);

class Image : public Widget {
  public:
    SpritePtr sprite;
    Color color = Color::White();
    // Multiplied into `color` when drawn; a button writes its state colour here so `color` stays as authored.
    Color tint = Color::White();
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Canvas units per sprite pixel for sliced borders (pixel art is drawn at whole multiples).
    float borderScale = 3.0f;

    // The rectangle the sprite is drawn into before the fill cut (narrowed by preserveAspect).
    Rect DrawRect() const;
    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
