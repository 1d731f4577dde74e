#pragma once
// What the SDL backend tests share: SDL's offscreen video and dummy audio drivers, a platform window
// on them, and a folder of the test's own. Kept beside the app tests because it includes SDL code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/sdl/SdlPlatform.h"

namespace engine::testsupport {

inline void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::unique_ptr<SdlPlatform> MakePlatform(int width, int height) {
    UseOffscreenDrivers();
    PlatformOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.vsync = false;
    o.realTime = false;
    std::string error;
    auto p = SdlPlatform::Create(o, &error);
    EXPECT_TRUE(p) << error;
    return p;
}

// A folder of its own under the system temp folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("kemet-sdl-test-" + std::to_string(getpid()) + "-" + std::to_string(next_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

}  // namespace engine::testsupport
