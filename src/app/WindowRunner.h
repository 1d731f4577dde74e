#pragma once
// The game in a window: SDL platform, widgets drawn when the picture changed, input into the event
// system.
#include <string>

#include "app/Options.h"

namespace kemet {

class AppServices;
class GlProbe;

// Returns the process exit code. With options.screenshot set it draws options.frames frames, writes
// the PNG and returns. The probe, started early, says whether OpenGL here is drawn by the CPU.
int RunWindowed(const Options& options, AppServices& services, GlProbe& glProbe);

}  // namespace kemet
