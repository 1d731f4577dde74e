/*
 * Builds a tile's tappable picture and refreshes it just before drawing, looking a sprite up only
 * when its name has changed or none is set.
 */
#include "ui/TileView.h"

#include "board/SingleTile.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

void TileView::Decorate(engine::Object& o, const engine::SpriteLibrary* sprites) {
    auto* image = o.AddComponent<engine::Image>();
    image->size = {kTileSize, kTileSize};
    auto* button = o.AddComponent<engine::Button>();
    button->size = image->size;
    button->targetGraphic = image;
    engine::Object* obj = &o;
    button->AddListener([obj] {
        // Looked up at click time, so Decorate can run before the object has its SingleTile.
        if (auto* t = obj->GetComponent<SingleTile>()) t->ClickTileSelect();
    });
    auto* view = o.AddComponent<TileView>();
    view->size = {0, 0};
    view->image = image;
    view->sprites = sprites;
}

SingleTile* TileView::Tile() {
    // A failed lookup is not remembered, so it is repeated on later draws until the component
    // exists.
    if (!tile_) tile_ = gameObject->GetComponent<SingleTile>();
    return tile_;
}

void TileView::BeforeDraw() {
    SingleTile* t = Tile();
    if (!t || !image) return;
    const std::string& name = t->CurrentSprite();
    // With no sprite set, even an unchanged name is looked up again.
    if (name == shown_ && image->sprite) return;
    shown_ = name;
    image->sprite = sprites ? sprites->Get(name) : nullptr;
}

}  // namespace kemet
