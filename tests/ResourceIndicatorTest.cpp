// The floating resource labels (rise, fade, vanish in a pause) and the average production of a
// resource counter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "board/TileTemplate.h"
#include "board/kinds/FarmTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/CurrencyType.h"
#include "model/ResourceType.h"
#include "model/TileType.h"
#include "play/GameManager.h"
#include "play/ResourceButton.h"
#include "play/ResourceIndicator.h"
#include "support/BoardFixture.h"

namespace kemet {
namespace {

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
        engine::Log::Clear();
        game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        boardRoot = engine.CreateObject("Board");
        tile = engine.CreateObject("Tile", boardRoot);
        tile->transform.localPosition = {30, 40, 0};
        indicatorTemplate.name = "ResourceIndicator";
        indicatorTemplate.build = [this](engine::Object& o) {
            engine::Engine& e = o.engine();
            auto* ind = o.AddComponent<ResourceIndicator>();
            ind->resourceBackground = e.CreateObject("Background", &o)->AddComponent<engine::Image>();
            ind->resourceIcon = e.CreateObject("Icon", &o)->AddComponent<engine::Image>();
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
        o->transform.localPosition = {0, 0, -200};
        auto* ind = o->GetComponent<ResourceIndicator>();
        ind->SetFloatingText("+3", tile, res);
        return ind;
    }
};

TEST(ResourceIndicator, ColourChannelsAsBytes) {
    const std::pair<float, uint8_t> cases[] = {{-0.3f, 0},   {0, 0},   {0.2f, 51}, {0.5f, 128},
                                               {0.75f, 191}, {1, 255}, {1.4f, 255}};
    for (auto [channel, byte] : cases)
        EXPECT_EQ(ResourceIndicator::ToByte(channel), byte) << channel;
}

TEST(ResourceIndicator, SetFloatingTextPlacesTheLabelOverTheTile) {
    IndicatorScene s;
    ResourceIndicator* ind = s.Create();
    EXPECT_EQ(ind->initialColor, (std::array<uint8_t, 4>{255, 128, 51, 255}));
    EXPECT_EQ(ind->resourceText->text, "+3");
    EXPECT_FLOAT_EQ(ind->floatTimer, 1.1f);
    EXPECT_EQ(ind->gameObject->transform.localPosition, (engine::Vec3{30, 40, -200}));

    // A reused label gets its colour back.
    ind->resourceText->style.color.a = 0.1f;
    ind->SetFloatingText("+5", s.tile, ResourceType::Wood);
    EXPECT_NEAR(ind->resourceText->style.color.a, 1, 1e-6);
    EXPECT_NEAR(ind->resourceText->style.color.g, 128 / 255.0f, 1e-6);
}

TEST(ResourceIndicator, IconByResource) {
    const std::pair<ResourceType, const char*> cases[] = {
        {ResourceType::Population, "pop"},    {ResourceType::Food, "food"},
        {ResourceType::Wood, "wood"},         {ResourceType::Stone, "templateIcon"},
        {ResourceType::Gold, "templateIcon"}, {ResourceType::Faith, "templateIcon"},
    };
    IndicatorScene s;
    for (auto [res, icon] : cases) {
        ResourceIndicator* ind = s.Create(res);
        EXPECT_EQ(ind->resourceIcon->sprite->name, icon) << static_cast<int>(res);
    }
}

TEST(ResourceIndicator, RisesThenFadesAndRemovesItself) {
    IndicatorScene s;
    ResourceIndicator* ind = s.Create();
    const uint64_t id = ind->gameObject->id();
    constexpr float kDt = 0.0625f;  // exact in binary, so the sums land on the boundaries
    // Half a second fully visible and rising.
    for (int i = 0; i < 8; ++i)
        s.engine.Step(kDt);
    EXPECT_NEAR(ind->floatTimer, 0.6f, 1e-6);
    EXPECT_NEAR(ind->gameObject->transform.localPosition.y, 40 - 1.2f * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(ind->resourceText->style.color.a, 1);
    EXPECT_FALSE(ind->fading());

    // The fade counts this frame's time already.
    s.engine.Step(kDt);
    EXPECT_TRUE(ind->fading());
    EXPECT_NEAR(ind->resourceText->style.color.a, 1 - 0.0625f / 0.6f, 1e-5);
    for (int i = 0; i < 4; ++i)
        s.engine.Step(kDt);
    const float alpha = 1 - 0.3125f / 0.6f;
    EXPECT_NEAR(ind->resourceText->style.color.a, alpha, 1e-5);
    EXPECT_NEAR(ind->resourceBackground->color.a, alpha, 1e-5);
    EXPECT_NEAR(ind->resourceIcon->color.a, alpha, 1e-5);
    EXPECT_FLOAT_EQ(ind->resourceText->style.color.r, 1);  // the channels stay
    // It keeps rising while it fades.
    EXPECT_NEAR(ind->gameObject->transform.localPosition.y, 40 - 1.2f * 13 * kDt, 1e-4);
    for (int i = 0; i < 4; ++i)
        s.engine.Step(kDt);
    ASSERT_NE(s.engine.FindById(id), nullptr);
    s.engine.Step(kDt);  // 0.6 s of fade
    EXPECT_EQ(s.engine.FindById(id), nullptr);
}

TEST(ResourceIndicator, VanishesInAnyPause) {
    for (bool dialogue : {true, false}) {
        SCOPED_TRACE(dialogue ? "dialogue" : "menu");
        IndicatorScene s;
        ResourceIndicator* ind = s.Create();
        const uint64_t id = ind->gameObject->id();
        s.engine.Step(0.05f);
        ASSERT_NE(s.engine.FindById(id), nullptr);
        if (dialogue)
            s.game->gameSpeed = 0;
        else
            s.engine.time.timeScale = 0;
        s.engine.Step(0.05f);
        EXPECT_EQ(s.engine.FindById(id), nullptr);
    }
}

// --- average production ---

TEST(ResourceButton, AverageIsRoundedHalfToEvenInTheShortestForm) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"}, {3, "3"}, {0.3f, "0.3"}, {0.25f, "0.2"}, {0.75f, "0.8"}, {2.25f, "2.2"},
        {6.25f, "6.2"},  {0, "0"}, {-0.04f, "0"}, {10.04f, "10"}, {10.96f, "11"}, {1234.56f, "1234.6"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(ResourceButton::FormatAverage(value), text) << value;
}

struct ProductionBoard {
    test::Board board{4};
    engine::Localization localization;
    ResourceButton* button = nullptr;
    engine::Object* dialog = nullptr;

    ProductionBoard() {
        board.engine.services.localization = &localization;
        localization.LoadSheetText("key,English\ngame.perMonth,per month\n", "test.csv");
        board.startUp->enabled = false;
        TileTemplate& farm = board.content.Get(TileType::Farm);
        farm.tile.foodProduction = 10;
        farm.tile.actionTimerMax = 6;
        engine::Object* counter = board.engine.CreateObject("FoodCounter");
        dialog = board.engine.CreateObject("Dialog", counter);
        dialog->SetActive(false);
        button = counter->AddComponent<ResourceButton>();
        button->mapManager = board.mapManager;
        button->currencyType = CurrencyType::food;
        button->averageProductionText =
            board.engine.CreateObject("Text", dialog)->AddComponent<engine::Label>();
        button->averageProductionDialog = dialog;
    }
};

TEST(ResourceButton, TwoFarmsShowTheirMonthlyFood) {
    ProductionBoard p;
    p.board.FillMap([](int32_t x, int32_t y) { return x == 1 && y < 2 ? TileType::Farm : TileType::Plain; });
    // A producer that is not a building does not count.
    p.board.At(3, 3)->foodProduction = 50;
    p.board.At(3, 3)->actionTimerMax = 3;
    p.button->ShowAverageProduction();
    EXPECT_TRUE(p.dialog->activeSelf());
    EXPECT_EQ(p.button->averageProductionText->text, "+10 <sprite name=\"food\"> per month");
    EXPECT_TRUE(engine::Log::Contains("Average production of food is 10 per month"));
    p.button->HideAverageProduction();
    EXPECT_FALSE(p.dialog->activeSelf());
}

TEST(ResourceButton, RangeProducersCountTheirRangeProduction) {
    ProductionBoard p;
    TileTemplate& farm = p.board.content.Get(TileType::Farm);
    farm.tile.foodProduction = 4;
    farm.tile.rangeBonus = 2;
    farm.tile.actionTimerMax = 3;
    farm.component = TileTemplate::Of<FarmTile>([](FarmTile& f) { f.isFarm = true; });
    p.board.FillMap([](int32_t x, int32_t y) {
        if (x == 1 && y == 1) return TileType::Farm;
        return (x == 0 && y == 1) || (x == 1 && y == 2) ? TileType::Wheat : TileType::Plain;
    });
    p.board.Explore(0, 1);
    p.board.Explore(1, 2);
    // 4 + 2 per wheat beside it, every month.
    EXPECT_FLOAT_EQ(p.button->AverageProduction(), 8);
    p.button->currencyType = CurrencyType::wood;
    EXPECT_FLOAT_EQ(p.button->AverageProduction(), 0);
    p.button->ShowAverageProduction();
    EXPECT_EQ(p.button->averageProductionText->text, "+0 <sprite name=\"wood\"> per month");
}

TEST(ResourceButton, IconsOfTheSixResources) {
    const std::pair<CurrencyType, const char*> cases[] = {
        {CurrencyType::population, "<sprite name=\"pop\">"},
        {CurrencyType::food, "<sprite name=\"food\">"},
        {CurrencyType::wood, "<sprite name=\"wood\">"},
        {CurrencyType::stone, "<sprite name=\"stone\">"},
        {CurrencyType::gold, "<sprite name=\"gold\">"},
        {CurrencyType::faith, "<sprite name=\"faith\">"},
        {CurrencyType::ticket, ""},
    };
    for (auto [type, icon] : cases)
        EXPECT_EQ(ResourceButton::IconOf(type), icon);
}

}  // namespace
}  // namespace kemet
