// Broken content outside the tile and level records: a missing tile file, a file that is not JSON, and
// scene settings with a bad kind or month.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/Json.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"
#include "support/ShippedContent.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

using test::kContent;
using test::Shipped;

class BrokenContentTest : public test::BrokenContentFixture {};

TEST_F(BrokenContentTest, MissingTileFileAndBadJsonAreNamed) {
    fs::remove(root / "tiles" / "Garden.json");
    std::ofstream(root / "tiles" / "Wheat.json") << "{ \"kind\": \"Wheat\", ";
    const TileContentResult result = LoadTileContent(root / "tiles", &Shipped::Get().localization);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("Wheat.json: not valid JSON"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("no tile template for kind Garden"), std::string::npos) << result.error;
    // Plain offers the garden: the reference is reported where it is made.
    EXPECT_NE(result.error.find("Plain.json: allowedBuildings[3].buildingTile: no template for kind Garden"),
              std::string::npos)
        << result.error;
}

TEST_F(BrokenContentTest, SceneSettingsWithABadKindOrMonthAreRefused) {
    const Shipped& s = Shipped::Get();
    engine::Json settings = Read(kContent / "scene" / "game.json");
    settings["mapTiles"][3] = "Lake";
    Write(root / "game.json", settings);
    SceneSettingsResult bad = LoadSceneSettings(root / "game.json", *s.tiles.catalogue, &s.localization);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("game.json: mapTiles[3]: unknown tile kind \"Lake\""), std::string::npos)
        << bad.error;

    settings = Read(kContent / "scene" / "game.json");
    settings["monthsName"].erase(11);
    Write(root / "game.json", settings);
    bad = LoadSceneSettings(root / "game.json", *s.tiles.catalogue, &s.localization);
    EXPECT_NE(bad.error.find("game.json: monthsName: expected 12"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace kemet
