/*
 * Builds the effect templates, each a name paired with a function that fills an empty object with
 * components. The frame effects share Animated and differ in frames, speed, size and lifetime,
 * while the resource label has a function of its own. Sprites are looked up once, in
 * MakeEffectTemplates, and the functions keep their own copies of the pointers, so they do not go
 * back to the library.
 */
#include "scenes/EffectTemplates.h"

#include "board/SingleTile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/ResourceIndicator.h"
#include "scenes/UiKit.h"
#include "ui/RevealEffect.h"
#include "ui/SpriteAnimation.h"
#include "ui/TileView.h"
#include "ui/WinScreenAnimation.h"

namespace kemet {

namespace {

// The lifetime also decides looping. Zero, as for fire and plague, loops with no destroy timer, so
// the object stays until something else removes it. A positive one plays without looping and sets
// the timer: the burst's 3 frames at 10 per second take 0.3 s of its 0.45 s.
engine::Template Animated(const char* name, std::vector<engine::SpritePtr> frames, float fps, float size,
                          float lifetime) {
    return {name, [frames, fps, size, lifetime](engine::Object& o) {
                auto* img = o.AddComponent<engine::Image>();
                img->size = {size, size};
                auto* anim = o.AddComponent<SpriteAnimation>();
                anim->image = img;
                anim->frames = frames;
                anim->framesPerSecond = fps;
                anim->loop = lifetime <= 0;
                if (lifetime > 0) o.AddComponent<RevealEffect>()->destroyTimer = lifetime;
            }};
}

}  // namespace

EffectTemplates MakeEffectTemplates(const engine::SpriteLibrary& sprites) {
    EffectTemplates t;
    const float tile = TileView::kTileSize;
    t.fire =
        Animated("Fire", {sprites.Get("fire_1"), sprites.Get("fire_2"), sprites.Get("fire_3")}, 8, tile, 0);
    t.plague = Animated("Plague", {sprites.Get("plague_1"), sprites.Get("plague_2")}, 3, tile, 0);
    t.floodReveal = Animated("FloodReveal", {sprites.Get("flood_reveal_1"), sprites.Get("flood_reveal_2")}, 6,
                             tile, 0.6f);
    t.burst =
        Animated("Burst", {sprites.Get("explore_1"), sprites.Get("explore_2"), sprites.Get("explore_3")}, 10,
                 tile * 1.2f, 0.45f);

    // The label is made at a tenth of its size: tiles put it up scaled by 9.64 above the board.
    engine::SpritePtr food = sprites.Get("food"), wood = sprites.Get("wood"), pop = sprites.Get("pop");
    engine::SpritePtr back = sprites.Get("counter_bg");
    t.resourceIndicator = {
        "ResourceIndicator", [=](engine::Object& o) {
            // At 9.64 times, 8.4 by 3.4 becomes about 81 by 33. Across the width the icon covers
            // -3.5 to -1.1 and the text -1.1 to 3.7, so they meet without overlapping inside the
            // background's -4.2 to 4.2.
            auto* bg = ui::MakeImage(&o, "Background", {0, 0}, {8.4f, 3.4f}, engine::Color::White(), back);
            bg->borderScale = 0.3f;
            auto* icon = ui::MakeImage(&o, "Icon", {-2.3f, 0}, {2.4f, 2.4f}, engine::Color::White());
            auto* text =
                ui::MakeLabel(&o, "Text", {1.3f, 0}, {4.8f, 3.0f}, "", 2.2f, engine::Color::Hex(0xfbf4e1));
            auto* r = o.AddComponent<ResourceIndicator>();
            r->resourceBackground = bg;
            r->resourceIcon = icon;
            r->resourceText = text;
            r->foodSprite = food;
            r->woodSprite = wood;
            r->populationSprite = pop;
            r->sceneUnit = TileView::kTileSize;
        }};
    return t;
}

}  // namespace kemet
