#pragma once
// What a map cell looks like and how it is tapped: an image showing the tile's current picture (its
// sprite once explored, its fog picture before) and a button whose click selects the tile. The view
// is a widget that draws nothing itself: it picks the picture when a frame is drawn, so a map costs
// nothing per frame of play.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Image;
class Object;
class SpriteLibrary;
}  // namespace engine

namespace kemet {

class SingleTile;

class TileView : public engine::Widget {
  public:
    static constexpr float kTileSize = 48;

    // Gives a freshly built tile object its image, button and view (a tile template's object build).
    static void Decorate(engine::Object& tileObject, const engine::SpriteLibrary* sprites);

    engine::Image* image = nullptr;
    const engine::SpriteLibrary* sprites = nullptr;

    void BeforeDraw() override;

  private:
    SingleTile* Tile();
    SingleTile* tile_ = nullptr;
    std::string shown_;
};

}  // namespace kemet
