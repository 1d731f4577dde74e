// A frame's signature through the SDL renderer: each change a player could see changes it, a move that
// reaches no other pixel does not, and whenever two frames sign alike their pixels are alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRenderer.h"
#include "support/CaseName.h"

namespace engine {
namespace {

// Compares the signature the SDL renderer gives a frame with the pixels it really draws. Each case
// builds a fresh Scene, shoots it, applies one change, steps the engine and shoots it again. The
// case's flag says whether the pixels should differ, and both the pixels and the signature are
// held to it, so the two must agree.
SpritePtr Solid(const char* name, uint32_t rgba, uint64_t id) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = 4;
    s->height = 4;
    s->pixels.assign(16, rgba);
    s->id = id;
    return s;
}

// A canvas with a sprite, a flat bar half filled, a label and a turned box overlapping the sprite.
struct Scene {
    Engine e;
    Object* canvas = nullptr;
    Image* sprite = nullptr;
    Image* bar = nullptr;
    Label* label = nullptr;
    Image* box = nullptr;
    SpritePtr red = Solid("red", 0xC02020FF, 1), blue = Solid("blue", 0x2040C0FF, 2);

    // The canvas sits in the middle of the 540 x 960 target, so its children are placed from the
    // centre. The box is added after the sprite and is drawn over it; they share a 32 x 32 square,
    // which makes their order visible.
    Scene() {
        canvas = e.CreateObject("canvas");
        canvas->transform.localPosition = {270, 480, 0};
        sprite = Add("sprite", {-100, -200}, {64, 64});
        sprite->sprite = red;
        bar = Add("bar", {0, 0}, {200, 20});
        bar->color = Color::Hex(0x30A040);
        bar->fillAmount = 0.5f;
        box = Add("box", {-80, -180}, {40, 40});
        box->color = Color::Hex(0xE0E040);
        Object* text = e.CreateObject("label", canvas);
        text->transform.localPosition = {0, 200, 0};
        label = text->AddComponent<Label>();
        label->size = {300, 40};
        label->text = "Epiphi 2670 BC";
        // One step runs before the first shot, as one does before the second, so both frames show
        // a scene that has already been stepped.
        e.Step(1.0f / 60);
    }
    Image* Add(const char* name, Vec2 at, Vec2 size) {
        Object* o = e.CreateObject(name, canvas);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* img = o->AddComponent<Image>();
        img->size = size;
        return img;
    }
};

struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
    bool seen;
};

// GoogleTest prints a parameter through this function; without it a failure would show the struct
// as raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

struct Frame {
    uint64_t signature = 0;
    std::vector<uint32_t> pixels;
};

class FrameSignatureTest : public ::testing::TestWithParam<Change> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        platform = testsupport::MakePlatform(540, 960);
        // A fatal failure in SetUp keeps the test body from running, so Shoot can use the platform
        // without a check.
        ASSERT_TRUE(platform);
    }
    // Draws the scene twice with the same clear colour and no step in between: first inside the
    // signature calls for the number, then as a real frame for the pixels, which are read before
    // EndFrame closes it.
    Frame Shoot(Scene& s) {
        SdlRenderer& r = platform->renderer();
        Frame f;
        r.BeginSignature(Color::Black());
        ui.Draw(s.e, r, nullptr);
        f.signature = r.EndSignature();
        r.BeginFrame(Color::Black());
        ui.Draw(s.e, r, nullptr);
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(r.ReadPixels(&w, &h, &f.pixels, &error)) << error;
        r.EndFrame();
        return f;
    }
    std::unique_ptr<SdlPlatform> platform;
    UiRenderer ui;
};

TEST_P(FrameSignatureTest, ChangesExactlyWhenThePixelsDo) {
    Scene scene;
    const Frame before = Shoot(scene);
    GetParam().apply(scene);
    scene.e.Step(1.0f / 60);
    const Frame after = Shoot(scene);
    // Holds the case to its own flag first, so a wrong expectation can be told from a wrong
    // signature.
    EXPECT_EQ(after.pixels != before.pixels, GetParam().seen) << "the case itself";
    EXPECT_EQ(after.signature != before.signature, GetParam().seen);
}

// The case that changes nothing shows that the step alone alters no pixel. The bar is 200 units
// wide, so a fill of 0.501 moves its end by 0.2 units, within the same pixel, while 0.51 moves it
// by 2.
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameSignatureTest,
    ::testing::Values(
        Change{"nothing", [](Scene&) {}, false},
        Change{"new text in a label", [](Scene& s) { s.label->text = "Mesore 2670 BC"; }, true},
        Change{"another colour of a label", [](Scene& s) { s.label->style.color = Color::Hex(0xFFD040); },
               true},
        Change{"another sprite in an image", [](Scene& s) { s.sprite->sprite = s.blue; }, true},
        Change{"a tint on an image",
               [](Scene& s) {
                   s.sprite->tint = {0.78f, 0.78f, 0.78f, 1};
               },
               true},
        Change{"a bar filled a pixel further", [](Scene& s) { s.bar->fillAmount = 0.51f; }, true},
        Change{"a bar filled less than a pixel further", [](Scene& s) { s.bar->fillAmount = 0.501f; }, false},
        Change{"a move by a pixel", [](Scene& s) { s.box->gameObject->transform.localPosition.x += 1; },
               true},
        Change{"a move by a tenth of a pixel",
               [](Scene& s) { s.box->gameObject->transform.localPosition.x += 0.1f; }, false},
        Change{"a scale",
               [](Scene& s) {
                   // The 40-unit box grows to 48, so each side moves out by 4 units.
                   s.box->gameObject->transform.localScale = {1.2f, 1.2f, 1};
               },
               true},
        Change{"a turn", [](Scene& s) { s.box->gameObject->transform.rotationZ = 5; }, true},
        Change{"an object switched off", [](Scene& s) { s.box->gameObject->SetActive(false); }, true},
        Change{"overlapping siblings drawn the other way round",
               [](Scene& s) { s.box->gameObject->SetSiblingIndex(0); }, true}),
    kemet::test::CaseName<Change>);

}  // namespace
}  // namespace engine
