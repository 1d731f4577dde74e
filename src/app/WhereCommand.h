#pragma once
// The driver's "where": the rectangle of a shown widget, so a test that drives the game by real
// touches (the browser test) knows where to put its finger.
//   {"cmd":"where","name":"AcceptName"}   the first active object of that name with a widget
//   {"cmd":"where","x":4,"y":5}            the map's cell
// Reply: {"rect":[x,y,w,h]} in canvas units (540 x 960, from the top left), or, with a mapping given,
// in the units it maps to (a page's CSS pixels).
#include <functional>

#include "app/HeadlessDriver.h"
#include "engine/core/Math.h"

namespace kemet {

void AddWhereCommand(HeadlessDriver& driver, engine::Engine& engine,
                     std::function<engine::Vec2(engine::Vec2)> fromCanvas = {});

}  // namespace kemet
