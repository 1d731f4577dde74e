// The floating resource labels: their colour, their place over the tile, the icon by resource, the
// rise and fade before they remove themselves, and vanishing in a pause.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/ResourceType.h"
#include "play/GameManager.h"
#include "play/ResourceIndicator.h"

namespace kemet {
namespace {

// Follows a floating resource label through its life. IndicatorScene builds a label from a
// template, and Create places it over a tile through SetFloatingText, which sets text, icon,
// colour and timer. The tests then step the engine by hand and compare position, transparency and
// existence with values worked out from the elapsed time. A label removes itself, so the tests
// keep its id and look it up instead of touching the old pointer.
engine::SpritePtr Sprite(const char* name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

// The indicator template as a scene would author it: background, icon and text as children.
struct IndicatorScene {
    engine::Engine engine{99};
    GameManager* game = nullptr;
    engine::Object* boardRoot = nullptr;  // the object the labels are parented to
    engine::Object* tile = nullptr;
    engine::Template indicatorTemplate;
    engine::Color textColor{1, 0.5f, 0.2f, 1};

    IndicatorScene() {
        engine::Log::SetEcho(false);
        // The log is reached through static calls and outlives a scene, so lines from earlier
        // tests are dropped here.
        engine::Log::Clear();
        game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        boardRoot = engine.CreateObject("Board");
        tile = engine.CreateObject("Tile", boardRoot);
        tile->transform.localPosition = {30, 40, 0};
        indicatorTemplate.name = "ResourceIndicator";
        // The lambda captures this and reads textColor when it runs, so the scene must stay in
        // place as long as the template is used.
        indicatorTemplate.build = [this](engine::Object& o) {
            engine::Engine& e = o.engine();
            auto* ind = o.AddComponent<ResourceIndicator>();
            ind->resourceBackground = e.CreateObject("Background", &o)->AddComponent<engine::Image>();
            ind->resourceIcon = e.CreateObject("Icon", &o)->AddComponent<engine::Image>();
            // Marks the icon the template came with, so a test can tell whether SetFloatingText
            // replaced it.
            ind->resourceIcon->sprite = Sprite("templateIcon");
            ind->resourceText = e.CreateObject("Text", &o)->AddComponent<engine::Label>();
            ind->resourceText->style.color = textColor;
            ind->foodSprite = Sprite("food");
            ind->woodSprite = Sprite("wood");
            ind->populationSprite = Sprite("pop");
        };
    }

    ResourceIndicator* Create(ResourceType res = ResourceType::Wood) {
        engine::Object* o = engine.Instantiate(indicatorTemplate, boardRoot);
        // The depth of -200 must survive SetFloatingText, which takes x and y from the tile. Label
        // and tile share a parent, so their local positions can be compared.
        o->transform.localPosition = {0, 0, -200};
        auto* ind = o->GetComponent<ResourceIndicator>();
        ind->SetFloatingText("+3", tile, res);
        return ind;
    }
};

TEST(ResourceIndicatorTest, ColourChannelsAsBytes) {
    // Channels are clamped to 0..1, scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and
    // so 128, 0.75 gives 191.25 and so 191.
    const std::pair<float, uint8_t> cases[] = {{-0.3f, 0},   {0, 0},   {0.2f, 51}, {0.5f, 128},
                                               {0.75f, 191}, {1, 255}, {1.4f, 255}};
    for (auto [channel, byte] : cases)
        EXPECT_EQ(ResourceIndicator::ToByte(channel), byte) << channel;
}

TEST(ResourceIndicatorTest, SetFloatingTextPlacesTheLabelOverTheTile) {
    IndicatorScene s;
    ResourceIndicator* ind = s.Create();
    // The label's colour 1, 0.5, 0.2, 1 as bytes.
    EXPECT_EQ(ind->initialColor, (std::array<uint8_t, 4>{255, 128, 51, 255}));
    EXPECT_EQ(ind->resourceText->text, "+3");
    EXPECT_FLOAT_EQ(ind->floatTimer, 1.1f);
    EXPECT_EQ(ind->gameObject->transform.localPosition, (engine::Vec3{30, 40, -200}));

    // A reused label gets its colour back.
    ind->resourceText->style.color.a = 0.1f;
    // The colour comes from the remembered bytes, not from the label's current, faded one. That is
    // why green returns as 128 / 255, about 0.502, and not as 0.5.
    ind->SetFloatingText("+5", s.tile, ResourceType::Wood);
    EXPECT_NEAR(ind->resourceText->style.color.a, 1, 1e-6);
    EXPECT_NEAR(ind->resourceText->style.color.g, 128 / 255.0f, 1e-6);
}

TEST(ResourceIndicatorTest, IconByResource) {
    // Stone, gold and faith have no sprite of their own here and keep the template's icon.
    const std::pair<ResourceType, const char*> cases[] = {
        {ResourceType::Population, "pop"},    {ResourceType::Food, "food"},
        {ResourceType::Wood, "wood"},         {ResourceType::Stone, "templateIcon"},
        {ResourceType::Gold, "templateIcon"}, {ResourceType::Faith, "templateIcon"},
    };
    IndicatorScene s;
    for (auto [res, icon] : cases) {
        // A new label per case, so an icon set by an earlier case cannot show up in a later one.
        ResourceIndicator* ind = s.Create(res);
        EXPECT_EQ(ind->resourceIcon->sprite->name, icon) << static_cast<int>(res);
    }
}

TEST(ResourceIndicatorTest, RisesThenFadesAndRemovesItself) {
    IndicatorScene s;
    ResourceIndicator* ind = s.Create();
    const uint64_t id = ind->gameObject->id();
    constexpr float kDt = 0.0625f;  // exact in binary, so the sums land on the boundaries
    // Half a second fully visible and rising.
    for (int i = 0; i < 8; ++i)
        s.engine.Step(kDt);
    // Eight steps make 0.5 s, leaving 1.1 - 0.5 = 0.6 on the timer. Rising lowers y, by 1.2 a
    // second.
    EXPECT_NEAR(ind->floatTimer, 0.6f, 1e-6);
    EXPECT_NEAR(ind->gameObject->transform.localPosition.y, 40 - 1.2f * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(ind->resourceText->style.color.a, 1);
    EXPECT_FALSE(ind->fading());

    // The fade counts this frame's time already.
    s.engine.Step(kDt);
    EXPECT_TRUE(ind->fading());
    // Transparency follows the fade time over 0.6 s, so one step leaves about 0.896.
    EXPECT_NEAR(ind->resourceText->style.color.a, 1 - 0.0625f / 0.6f, 1e-5);
    for (int i = 0; i < 4; ++i)
        s.engine.Step(kDt);
    // Five fading steps make 0.3125 s, which leaves about 0.479 on text, background and icon
    // alike.
    const float alpha = 1 - 0.3125f / 0.6f;
    EXPECT_NEAR(ind->resourceText->style.color.a, alpha, 1e-5);
    EXPECT_NEAR(ind->resourceBackground->color.a, alpha, 1e-5);
    EXPECT_NEAR(ind->resourceIcon->color.a, alpha, 1e-5);
    EXPECT_FLOAT_EQ(ind->resourceText->style.color.r, 1);  // the channels stay
    // It keeps rising while it fades.
    EXPECT_NEAR(ind->gameObject->transform.localPosition.y, 40 - 1.2f * 13 * kDt, 1e-4);
    for (int i = 0; i < 4; ++i)
        s.engine.Step(kDt);
    // Nine fading steps are 0.5625 s, just short of the 0.6 s limit; the tenth reaches 0.625 s and
    // removes the label.
    ASSERT_NE(s.engine.FindById(id), nullptr);
    s.engine.Step(kDt);  // 0.6 s of fade
    EXPECT_EQ(s.engine.FindById(id), nullptr);
}

TEST(ResourceIndicatorTest, VanishesInAnyPause) {
    for (bool dialogue : {true, false}) {
        SCOPED_TRACE(dialogue ? "dialogue" : "menu");
        IndicatorScene s;
        ResourceIndicator* ind = s.Create();
        const uint64_t id = ind->gameObject->id();
        s.engine.Step(0.05f);
        // Shows that the label survives a normal frame, so the pause is what removes it below.
        ASSERT_NE(s.engine.FindById(id), nullptr);
        if (dialogue)
            s.game->gameSpeed = 0;
        else
            s.engine.time.timeScale = 0;
        // At most 0.1 s of the 1.1 s has passed, so the timer cannot have run out.
        s.engine.Step(0.05f);
        EXPECT_EQ(s.engine.FindById(id), nullptr);
    }
}

}  // namespace
}  // namespace kemet
