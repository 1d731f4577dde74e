#pragma once
// Which OpenGL renderer this display gives, asked of a child process (`kemet --probe-gl`), so the GL
// driver it loads, tens of megabytes with a software rasteriser, never enters the game's own process.
#include <string>

namespace kemet {

// The child's answer, "" when it has none, fails or takes longer than `timeoutSeconds`. Linux only;
// elsewhere "" (the window asks SDL for an accelerated renderer, as before).
std::string ProbeGlInChild(double timeoutSeconds = 3.0);

// What `kemet --probe-gl` does: prints the renderer's name and a newline; 1 when there is none.
int PrintGlRenderer();

}  // namespace kemet
