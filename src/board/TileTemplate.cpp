/*
 * Wraps the template's own build step in one that first adds the tile component and fills in its
 * data, then hands the result to the engine to create.
 */
#include "board/TileTemplate.h"

#include "board/SingleTile.h"

namespace kemet {

engine::Object* TileTemplate::Instantiate(engine::Engine& engine, engine::Object* parent) const {
    const engine::Template stamped{object.name, [this](engine::Object& o) {
                                       SingleTile* t =
                                           component ? component(o) : o.AddComponent<SingleTile>();
                                       // Overwrites the whole TileRecord part, including anything
                                       // the component factory set there; only the class's own
                                       // fields keep the factory's values.
                                       static_cast<TileRecord&>(*t) = tile;
                                       if (object.build) object.build(o);
                                   }};
    return engine.Instantiate(stamped, parent);
}

}  // namespace kemet
