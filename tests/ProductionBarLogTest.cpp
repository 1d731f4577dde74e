// The production bar of a selected producer is redrawn every frame; its log line is written when the
// bar shows another production, not once a frame.
#include <gtest/gtest.h>

#include <string>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "board/kinds/CampfireTile.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/GameSceneFixture.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ProductionBarLogTest : ::testing::Test {
    fixtures::GameSceneFixture f;

    CampfireTile* Camp() {
        MapManager* map = MapManager::current;
        for (int x = 0; map && x < map->width; ++x)
            for (int y = 0; y < map->height; ++y)
                if (SingleTile* t = map->TileAt(x, y))
                    if (auto* camp = t->gameObject->GetComponent<CampfireTile>()) return camp;
        return nullptr;
    }
};

TEST_F(ProductionBarLogTest, ALineWhenTheShownProductionChangesNotEveryFrame) {
    ASSERT_TRUE(f.Start(0));
    UIManager* hud = UIManager::current;
    CampfireTile* camp = Camp();
    ASSERT_TRUE(hud && camp);
    camp->TileSelect();
    engine::Log::Clear();

    f.e.Step(kFrame);
    const std::string shown = hud->resourceIndicatorText->text;
    ASSERT_NE(shown.find("<sprite name=\"pop\">"), std::string::npos) << shown;
    const float fill = hud->resourceIndicatorSlider->fillAmount;
    for (int i = 0; i < 600; ++i)
        f.e.Step(kFrame);
    EXPECT_NE(hud->resourceIndicatorSlider->fillAmount, fill) << "the bar still moves every frame";
    EXPECT_EQ(engine::Log::Count(shown), 1u);

    // A bigger production (as a bonus would give) is shown, and logged, once.
    camp->populationProduction += 5;
    for (int i = 0; i < 600; ++i)
        f.e.Step(kFrame);
    const std::string bigger = hud->resourceIndicatorText->text;
    ASSERT_NE(bigger, shown);
    EXPECT_EQ(engine::Log::Count(bigger), 1u);
    EXPECT_EQ(engine::Log::Count(shown), 1u);
}

}  // namespace
}  // namespace kemet
