#pragma once
// The driver's view of the leaderboards: what the menu would show and what waits to be sent.
#include "app/HeadlessDriver.h"

namespace engine {
class Engine;
}

namespace kemet {

// {online, pending: the queued items, lists: {campaign0..8, challenge0..4: [[rank, name, seconds, id]]}};
// challenge0 is this week, challenge1..4 the weeks before. The lists are empty outside the menu.
HeadlessDriver::Json ScoresState(engine::Engine& e);

}  // namespace kemet
