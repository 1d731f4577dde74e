// Content is refused when the art lacks a picture the content or the screens name, instead of drawing
// the map blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/SpriteLibrary.h"
#include "scenes/GameContent.h"
#include "scenes/SpriteCheck.h"

using namespace kemet;

namespace {

// The path starts from the source directory built into the test, so the result does not depend on
// where the test is run from.
const std::filesystem::path kContent = std::filesystem::path(KEMET_SOURCE_DIR) / "content";

}  // namespace

TEST(SpriteCheckTest, TheShippedArtHasEveryNamedSpriteAndEmptyArtIsRefused) {
    engine::Log::SetEcho(false);
    engine::Localization text;
    ASSERT_TRUE(text.LoadDirectory(kContent / "localization"));
    // The texts are loaded first because the content is given a pointer to them. The assert on the
    // result guards the dereference of content.content in both checks below.
    GameContentResult content = LoadGameContent(kContent, &text);
    ASSERT_TRUE(content) << content.error;

    engine::SpriteLibrary shipped;
    std::string why;
    ASSERT_TRUE(shipped.LoadFolder(kContent / "art", &why)) << why;
    EXPECT_EQ(MissingSprites(*content.content, shipped), "");

    // The same content is checked against a library with nothing loaded, so the art is the only
    // difference from the check above. All the fragments below must turn up in the one returned
    // string.
    const engine::SpriteLibrary none;
    const std::string missing = MissingSprites(*content.content, none);
    EXPECT_NE(missing.find("content/tiles/"), std::string::npos) << missing;
    EXPECT_NE(missing.find("tileSprite"), std::string::npos) << missing;
    EXPECT_NE(missing.find("fogOfWars"), std::string::npos) << missing;
    EXPECT_NE(missing.find("sprite \"button\""), std::string::npos) << missing;
}
