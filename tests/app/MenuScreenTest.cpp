// The main menu as a newcomer meets it, drawn through the real SDL backend (offscreen driver) and
// played with taps through the event system: the name asked once, the campaign map, the back key,
// and the menu's own Quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from an empty data folder and a session that has already begun, then pushes
// input into the engine and steps it one frame before looking at the result. SetUp builds the
// chain in the order its parts need each other: services, platform, the event system as the
// engine's input handler, and the session on top. Results are read in several ways: the active
// state of named objects, the stored settings, the quit flag, and pixels that go out to a PNG and
// come back as a Shot.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

class MenuScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its drivers from the environment when it starts, so both variables must be set
        // before SdlPlatform::Create. The final 1 replaces a value already set outside the test.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::SetEcho(false);
        // The process id keeps test processes that run side by side apart. Tests in one process
        // share the path, so it is emptied before each of them.
        dir = fs::temp_directory_path() / ("kemet-menu-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        kemet::Options options;
        options.dataDir = (dir / "data").string();
        std::string error;
        services = kemet::AppServices::Create(options, false, &error);
        ASSERT_NE(services, nullptr) << error;
        engine::PlatformOptions po;
        po.windowWidth = 540;
        po.windowHeight = 960;
        po.hidden = true;
        platform = engine::SdlPlatform::Create(po, &error);
        ASSERT_NE(platform, nullptr) << error;
        events = std::make_unique<engine::EventSystem>(e);
        e.SetInputHandler(events.get());
        // Quitting only raises a flag here, so a test can check that the game asked to leave while
        // the process lives on.
        session = std::make_unique<kemet::GameSession>(e, *services, [this] { quit = true; });
        session->Begin();
        e.Advance(2.0, 1 / 60.f);  // past the entry slide
    }
    void TearDown() override { fs::remove_all(dir); }

    Shot Screenshot() {
        const std::string png = (dir / "menu.png").string();
        std::string error;
        auto& r = platform->renderer();
        r.BeginFrame(engine::Color::Black());
        ui.Draw(e, r, &services->sprites());
        EXPECT_TRUE(platform->SaveScreenshot(png, &error)) << error;
        r.EndFrame();
        Shot s;
        EXPECT_TRUE(engine::ReadPng(png, &s.w, &s.h, &s.px, &error)) << error;
        return s;
    }
    // A finger on the middle of the named object, as the window maps the canvas 1:1 here.
    void Tap(const char* name) {
        engine::Object* o = e.Find(name);
        // A failed ASSERT returns from Tap only; the failure is recorded and the calling test
        // carries on.
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec2 p = o->WorldMatrix().Apply({0, 0});
        // Both events go in before one step, so the whole tap is over within a single frame.
        e.PushInput(engine::InputEvent::Down(p.x, p.y));
        e.PushInput(engine::InputEvent::Up(p.x, p.y));
        e.Step(1 / 60.f);
    }
    bool Showing(const char* name) {
        // A missing object and an inactive one both answer false.
        engine::Object* o = e.Find(name, true);
        return o && o->activeInHierarchy();
    }

    fs::path dir;
    std::unique_ptr<kemet::AppServices> services;
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::Engine e{1};
    std::unique_ptr<engine::EventSystem> events;
    engine::UiRenderer ui;
    std::unique_ptr<kemet::GameSession> session;
    bool quit = false;
};

}  // namespace

TEST_F(MenuScreenTest, ANewcomerNamesThemselvesOpensTheMapGoesBackAndQuits) {
    ASSERT_TRUE(Showing("namePanel")) << "the first start asks for a name";
    Shot first = Screenshot();
    ASSERT_EQ(first.w, 540);
    // The set keeps one entry per distinct pixel value: a screen of one flat colour would give 1,
    // and the check needs at least 21.
    std::set<uint32_t> colours(first.px.begin(), first.px.end());
    EXPECT_GT(colours.size(), 20u) << "a blank or flat picture";

    // The field has the focus, as a phone raises its keyboard.
    e.PushInput(engine::InputEvent::TextTyped("Nefertari"));
    e.Step(1 / 60.f);
    Tap("AcceptName");
    EXPECT_FALSE(Showing("namePanel"));
    EXPECT_EQ(services->settings().GetString("playerName"), "Nefertari");

    Tap("OpenCampaignStartOptions");
    ASSERT_TRUE(Showing("campaignPanel"));
    EXPECT_TRUE(Showing("StartCampaign")) << "Saqqara is owned from the start";
    Shot map = Screenshot();
    EXPECT_NE(map.px, first.px);

    e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    e.Step(1 / 60.f);
    EXPECT_FALSE(Showing("campaignPanel"));
    EXPECT_FALSE(quit) << "the back key never leaves the app";

    Tap("QuitGame");
    EXPECT_TRUE(quit);
}

TEST_F(MenuScreenTest, TheNameIsAskedOnlyOnce) {
    e.PushInput(engine::InputEvent::TextTyped("Imhotep"));
    e.Step(1 / 60.f);
    Tap("AcceptName");
    // Begin runs again on the same services, so the name accepted above is already in the settings
    // when the menu asks for it.
    session->Begin();  // the menu built again, as after a game
    e.Step(1 / 60.f);
    EXPECT_FALSE(Showing("namePanel"));
}
