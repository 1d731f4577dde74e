/*
 * Registers the "where" command, which finds one object, by widget name or by map cell, and
 * replies with the rectangle of its widget. Both lookups end in an object known to carry a widget,
 * and the shared tail turns its local rectangle into canvas bounds and then, if a mapping was
 * given, into the caller's units. The handler keeps a reference to the engine, so the engine must
 * outlive its use.
 */
#include "app/WhereCommand.h"

#include <string>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"
#include "scenes/GameScene.h"

namespace kemet {

namespace {

// Returns the first widget in component order, or null when the object has none.
engine::Widget* WidgetOf(engine::Object* o) {
    for (const auto& c : o->components())
        if (auto* w = dynamic_cast<engine::Widget*>(c.get())) return w;
    return nullptr;
}

// Searches depth first, parent before children. An inactive object ends the search of its whole
// branch, while one with the right name but no widget is passed over and its children are still
// tried.
engine::Object* FindShown(engine::Object* o, const std::string& name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name && WidgetOf(o)) return o;
    for (engine::Object* child : o->children())
        if (engine::Object* found = FindShown(child, name)) return found;
    return nullptr;
}

}  // namespace

void AddWhereCommand(HeadlessDriver& driver, engine::Engine& e,
                     std::function<engine::Vec2(engine::Vec2)> fromCanvas) {
    driver.Add("where",
               [&e, fromCanvas](const HeadlessDriver::Json& req, HeadlessDriver::Json& reply) -> std::string {
                   engine::Object* target = nullptr;
                   // A "name" takes precedence: x and y are not read when it is present.
                   if (auto it = req.find("name"); it != req.end()) {
                       if (!it->is_string()) return "\"name\" must be a text";
                       for (engine::Object* r : e.roots())
                           if ((target = FindShown(r, it->get<std::string>()))) break;
                       if (!target) return "no shown widget \"" + it->get<std::string>() + "\"";
                   } else {
                       int x = 0, y = 0;
                       if (auto err = HeadlessDriver::IntField(req, "x", x); !err.empty()) return err;
                       if (auto err = HeadlessDriver::IntField(req, "y", y); !err.empty()) return err;
                       // The current map is consulted only while the game scene is the open one;
                       // elsewhere it counts as no map.
                       MapManager* map = e.sceneName() == kGameSceneName ? MapManager::current : nullptr;
                       if (!map) return "no map: start a level first";
                       if (x < 0 || y < 0 || x >= map->width || y >= map->height)
                           return "the cell is outside the map";
                       SingleTile* tile = map->TileAt(x, y);
                       target = tile ? tile->gameObject : nullptr;
                       if (!target || !WidgetOf(target)) return "the cell has no tile to tap";
                   }
                   // Not null: FindShown returns only objects with a widget, and the cell branch
                   // has just checked for one.
                   const engine::Widget* w = WidgetOf(target);
                   engine::Rect r = engine::CanvasBounds(target->WorldMatrix(), w->LocalRect());
                   if (fromCanvas) {
                       // Two opposite corners are mapped and the size is taken from their
                       // difference, so an offset in the mapping does not distort it. With a
                       // mapping that halves, {10, 20, 30, 40} has corners (10, 20) and (40, 60),
                       // which become (5, 10) and (20, 30), giving {5, 10, 15, 20}.
                       const engine::Vec2 a = fromCanvas({r.x, r.y});
                       const engine::Vec2 b = fromCanvas({r.x + r.w, r.y + r.h});
                       r = {a.x, a.y, b.x - a.x, b.y - a.y};
                   }
                   reply["rect"] = HeadlessDriver::Json::array({r.x, r.y, r.w, r.h});
                   return "";
               });
}

}  // namespace kemet
