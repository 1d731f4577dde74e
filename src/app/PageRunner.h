#pragma once
// The game in a browser page (the web build): the window runner's wiring, with the frame loop handed
// to the browser, the page's lifecycle and keyboard, and kemet.state() for tests.
#include <memory>

#include "app/Options.h"

namespace kemet {

class AppServices;

// Never returns on the web: the page runs the game in its callbacks. Returns 1 when no canvas could be
// set up. Elsewhere it is not built.
int RunInPage(const Options& options, std::unique_ptr<AppServices> services);

}  // namespace kemet
