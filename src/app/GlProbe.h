#pragma once
// Which OpenGL renderer this display gives, asked of a child process (`kemet --probe-gl`), so the GL
// driver it loads, tens of megabytes with a software rasteriser, never enters the game's own process.
// Started early, it answers while the content loads; the answer is kept per display, so later starts
// on the same display do not wait for it at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class IFileSystem;
}

namespace kemet {

class GlProbe {
  public:
    // command: the child to ask and its arguments; "kemet --probe-gl" (this program) when empty. A
    // command of its own is started whatever the environment says.
    explicit GlProbe(std::vector<std::string> command = {});
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    // A child still running is stopped.
    ~GlProbe();

    // Starts the child, unless SDL is told to draw without a GPU (SDL_VIDEODRIVER offscreen or dummy)
    // or with a renderer of SDL_RENDER_DRIVER's choosing: nothing to ask then. Linux only.
    void Start();
    // Answers are remembered in `file` of `files` (a data folder's cache), one line per display. Set
    // before Result.
    void RememberIn(engine::IFileSystem* files, std::filesystem::path file);
    // The answer remembered for this display, at once; else the child's, "" when it was not started,
    // has none, fails or takes longer than `timeoutSeconds` from now. The child's first line is its
    // answer: its exit, slow while it unloads the GL driver, is not waited for. Asked once; later
    // calls return the same.
    std::string Result(double timeoutSeconds = 3.0);
    // Done with the child: an answer it gave after a remembered one was taken refreshes what is
    // remembered (a display whose renderer changed is drawn by the new one from the next start); one
    // still running is stopped. While the folder of RememberIn is still there. It waits up to
    // `lateSeconds` for a late answer (none by default: an answer not in by now is not waited for).
    void Finish(double lateSeconds = 0);

    // The display answers are remembered under: the host and the display variables.
    static std::string DisplayKey();
    // The renderer a remembered text ("<key>\t<renderer>" lines) holds for `key`, or "".
    static std::string Remembered(std::string_view text, std::string_view key);
    // The text with `key`'s line set to `renderer` (added last, the oldest lines dropped beyond 16).
    static std::string WithRemembered(std::string_view text, std::string_view key, std::string_view renderer);

  private:
    // A whole first line read so far, "" while there is none.
    static std::string Answer(const std::string& out);
    void Remember(const std::string& renderer) const;

    std::vector<std::string> command_;
    bool ownCommand_ = false;
    engine::IFileSystem* files_ = nullptr;
    std::filesystem::path file_;
    int pid_ = -1;
    int fd_ = -1;
    bool answered_ = false;
    bool fromMemory_ = false;
    std::string answer_;
};

// What `kemet --probe-gl` does: prints the renderer's name and a newline; 1 when there is none.
int PrintGlRenderer();

}  // namespace kemet
