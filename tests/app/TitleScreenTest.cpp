// The title screen drawn through the real SDL backend (offscreen driver) and read back as a PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/AppServices.h"
#include "engine/core/Log.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/TitleScene.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Share of pixels in a box darker than the given luminance.
double DarkShare(const Shot& s, int x0, int y0, int x1, int y1, int below) {
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = s.At(x, y);
            int r = (p >> 24) & 0xff, g = (p >> 16) & 0xff, b = (p >> 8) & 0xff;
            if ((r * 3 + g * 6 + b) / 10 < below) ++dark;
            ++all;
        }
    return all ? static_cast<double>(dark) / all : 0;
}

}  // namespace

TEST(TitleScreenTest, DrawsItsWidgetsOffscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("kemet-title-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    kemet::Options options;
    options.dataDir = (dir / "data").string();
    std::string error;
    auto services = kemet::AppServices::Create(options, false, &error);
    ASSERT_NE(services, nullptr) << error;

    engine::PlatformOptions po;
    po.windowWidth = 540;
    po.windowHeight = 960;
    po.hidden = true;
    auto platform = engine::SdlPlatform::Create(po, &error);
    ASSERT_NE(platform, nullptr) << error;

    engine::Engine e(1);
    services->Attach(e);
    bool quit = false;
    kemet::RegisterTitleScene(e, services->sprites(), services->localization(), [&] { quit = true; });
    ASSERT_TRUE(e.LoadSceneNow(kemet::kTitleSceneName));
    engine::UiRenderer ui;
    std::string png = (dir / "title.png").string();
    e.SetDrawHook([&](engine::Engine& eng) {
        auto& r = platform->renderer();
        r.BeginFrame(engine::Color::Black());
        ui.Draw(eng, r, &services->sprites());
        ASSERT_TRUE(platform->SaveScreenshot(png, &error)) << error;
        r.EndFrame();
    });
    e.Step(1 / 60.f);

    Shot s;
    ASSERT_TRUE(engine::ReadPng(png, &s.w, &s.h, &s.px, &error)) << error;
    ASSERT_EQ(s.w, 540);
    ASSERT_EQ(s.h, 960);
    std::set<uint32_t> colours(s.px.begin(), s.px.end());
    EXPECT_GT(colours.size(), 20u) << "a blank or flat picture";
    // The quit caption is dark text on the yellow button; the sand just above it has none.
    EXPECT_GT(DarkShare(s, 215, 785, 325, 815, 90), 0.05);
    EXPECT_LT(DarkShare(s, 200, 700, 340, 740, 90), 0.01);
    // The backdrop's sky fills the top corners.
    uint32_t corner = s.At(4, 4);
    EXPECT_LT((corner >> 24) & 0xff, 0x80);

    // A tap on the quit button goes through the event system to its listener.
    engine::EventSystem events(e);
    e.SetInputHandler(&events);
    e.SetDrawHook({});
    e.PushInput(engine::InputEvent::Down(270, 800));
    e.PushInput(engine::InputEvent::Up(270, 800));
    e.Step(1 / 60.f);
    EXPECT_TRUE(quit);
    fs::remove_all(dir);
}
