// The game clock configured from the shipped scene settings: the month length and the month names.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "play/TimeSystem.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

TEST(GameClockSettingsTest, SceneSettingsGiveTheMonthLengthAndNames) {
    const fs::path content = fs::path(KEMET_SOURCE_DIR) / "content";
    engine::Localization localization;
    localization.LoadDirectory(content / "localization");
    const TileContentResult tiles = LoadTileContent(content / "tiles", &localization);
    ASSERT_TRUE(tiles) << tiles.error;
    const SceneSettingsResult settings =
        LoadSceneSettings(content / "scene" / "game.json", *tiles.catalogue, &localization);
    ASSERT_TRUE(settings) << settings.error;
    engine::Engine engine;
    // The expected text is built from the same Localization that the engine's services point to,
    // so the check holds for whatever text the sheets contain.
    engine.services.localization = &localization;
    TimeSystem* clock = engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
    ConfigureClock(*clock, *settings.settings);
    // Both are checked because the countdown has to start full: a first month with another
    // timeCycle would differ in length from the ones after it.
    EXPECT_EQ(clock->maxTimeCycle, 3.0f);
    EXPECT_EQ(clock->timeCycle, 3.0f);
    // A positive year counts as BC. No frame has run and months is untouched, so the date has to
    // use the first month name.
    clock->years = 5;
    EXPECT_EQ(clock->DateText(),
              localization.Get(settings.settings->monthsName[0]) + " 5 " + localization.Get("time.bc"));
    EXPECT_EQ(TimeSystem::current, clock);
}

}  // namespace
}  // namespace kemet
