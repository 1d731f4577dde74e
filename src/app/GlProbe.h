#pragma once
// Which OpenGL renderer this display gives, asked of a child process (`kemet --probe-gl`), so the GL
// driver it loads, tens of megabytes with a software rasteriser, never enters the game's own process.
// Started early, it answers while the content loads.
#include <string>

namespace kemet {

class GlProbe {
  public:
    GlProbe() = default;
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    // A child still running is stopped.
    ~GlProbe();

    // Starts the child, unless SDL is told to draw without a GPU (SDL_VIDEODRIVER offscreen or dummy)
    // or with a renderer of SDL_RENDER_DRIVER's choosing: nothing to ask then. Linux only.
    void Start();
    // The child's answer, "" when it was not started, has none, fails or takes longer than
    // `timeoutSeconds` from now. Asked once; later calls return the same.
    std::string Result(double timeoutSeconds = 3.0);

  private:
    int pid_ = -1;
    int fd_ = -1;
    bool answered_ = false;
    std::string answer_;
};

// What `kemet --probe-gl` does: prints the renderer's name and a newline; 1 when there is none.
int PrintGlRenderer();

}  // namespace kemet
