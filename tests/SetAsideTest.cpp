// Unreadable saves are moved aside one by one, each kept under a name of its own (up to a few), so a
// second broken save never destroys the first; a time that is not a number is never written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "persistence/SaveManager.h"
#include "play/TimeSystem.h"
#include "support/TileLifeFixture.h"

using namespace kemet;

TEST(SetAsideTest, EachBrokenSaveKeepsANameOfItsOwn) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    engine::MemoryFileSystem files;
    e.services.files = &files;
    SaveManager* saves = nullptr;
    e.Build([&] { saves = e.CreateObject("SaveManager")->AddComponent<SaveManager>(); });
    saves->mapSide = 3;
    const std::string path = "/data/campaign_save.json";
    const char* names[] = {".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3", ".corrupt.4"};
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        const std::string broken = "broken " + std::to_string(n);
        ASSERT_TRUE(files.WriteAtomic(path, broken));
        EXPECT_FALSE(saves->LoadLevel(true).has_value());
        EXPECT_TRUE(saves->lastRefusal().setAside);
        EXPECT_FALSE(files.Exists(path));
        // The first five keep their own names; after that the last name takes the newest.
        const std::string aside = path + names[n < 5 ? n : 4];
        EXPECT_EQ(files.ReadText(aside).value_or(""), broken);
    }
    EXPECT_EQ(files.ReadText(path + ".corrupt").value_or(""), "broken 0");
    EXPECT_FALSE(files.Exists(path + ".corrupt.5"));
}

TEST(SetAsideTest, ATimerThatIsNoNumberIsSavedAsZero) {
    test::TileLife life(3);
    engine::MemoryFileSystem files;
    life.board.engine.services.files = &files;
    life.level->levelID = 0;
    life.level->levelName = "saqqara.name";
    auto* clock = life.board.engine.CreateObject("TimeSystem")->AddComponent<TimeSystem>();
    clock->enabled = false;
    SaveManager* saves = life.board.engine.CreateObject("SaveManager")->AddComponent<SaveManager>();
    life.Fill(TileType::Plain);
    life.At(1, 2)->actionTimer = std::numeric_limits<float>::quiet_NaN();
    life.At(2, 2)->actionTimer = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(saves->SaveLevel());
    const std::optional<SaveData> back = saves->LoadLevel(true);
    ASSERT_TRUE(back.has_value()) << "the save must read back";
    EXPECT_EQ(back->timesMatrix[1 * 3 + 2], 0.0f);
    EXPECT_EQ(back->timesMatrix[2 * 3 + 2], 0.0f);
}
