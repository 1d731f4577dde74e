#pragma once
// The shipped content loaded once for the whole test binary, and a fixture holding a copy of it in a
// fresh temporary folder that a case may break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/services/Json.h"
#include "engine/services/Localization.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace kemet::test {

inline const std::filesystem::path kContent = std::filesystem::path(KEMET_SOURCE_DIR) / "content";

// The shipped sheets, tiles and scene settings.
struct Shipped {
    engine::Localization localization;
    TileContentResult tiles;
    SceneSettingsResult settings;
    std::string localizationError;

    Shipped() {
        localization.LoadDirectory(kContent / "localization", &localizationError);
        tiles = LoadTileContent(kContent / "tiles", &localization);
        if (tiles)
            settings = LoadSceneSettings(kContent / "scene" / "game.json", *tiles.catalogue, &localization);
    }
    static const Shipped& Get() {
        static const Shipped shipped;
        return shipped;
    }
};

// A copy of the shipped content in a fresh temporary folder that a case may break.
class BrokenContentFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root = std::filesystem::temp_directory_path() / ("kemet_content_" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(kContent / "tiles", root / "tiles");
        std::filesystem::copy(kContent / "levels", root / "levels");
        ASSERT_TRUE(Shipped::Get().tiles) << Shipped::Get().tiles.error;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static engine::Json Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return engine::Json::parse(in);
    }
    static void Write(const std::filesystem::path& file, const engine::Json& json) {
        std::ofstream(file) << json.dump(2);
    }
    void Edit(const std::filesystem::path& file, const std::function<void(engine::Json&)>& change) {
        engine::Json json = Read(file);
        change(json);
        Write(file, json);
    }

    std::filesystem::path root;
};

}  // namespace kemet::test
