#pragma once
// The game in a window: SDL platform, widgets drawn when the picture changed, input into the event
// system.
#include <string>

#include "app/Options.h"

namespace kemet {

class AppServices;

// Returns the process exit code. With options.screenshot set it draws options.frames frames, writes
// the PNG and returns.
int RunWindowed(const Options& options, AppServices& services);

}  // namespace kemet
