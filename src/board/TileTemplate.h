#pragma once
// A tile template: the tile data it stamps on new tiles plus the component class it carries.
// The HUD and the encyclopedia read `tile` directly (kind, productions, build options) without
// creating anything.
#include <functional>
#include <string>

#include "board/TileRecord.h"
#include "engine/core/Engine.h"

namespace kemet {

class SingleTile;

struct TileTemplate {
    // Adds the tile component (SingleTile or a specialised class, with that class's own fields).
    using ComponentFactory = std::function<SingleTile*(engine::Object&)>;

    // The object side: its name and anything else it carries (effects, markers); build may be empty.
    engine::Template object;
    TileRecord tile;
    ComponentFactory component;  // empty: a plain SingleTile

    // Creates the tile object under parent. The component wakes with `tile` already copied in.
    engine::Object* Instantiate(engine::Engine& engine, engine::Object* parent) const;

    // A factory for class T whose own fields are set by setup.
    template <class T>
    static ComponentFactory Of(std::function<void(T&)> setup = {}) {
        return [setup = std::move(setup)](engine::Object& o) -> SingleTile* {
            T* t = o.AddComponent<T>();
            if (setup) setup(*t);
            return t;
        };
    }
};

}  // namespace kemet
