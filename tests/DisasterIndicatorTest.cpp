// The disaster icon shows the lit or the unlit picture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "play/DisasterIndicator.h"

namespace kemet {
namespace {

// Switches one indicator on and then off, reading its image after each call. Both sprites are
// blank, so the checks rest on which object the image holds; the image must be attached before the
// first switch.
TEST(DisasterIndicatorTest, ShowsTheLitOrTheUnlitPicture) {
    engine::Engine e;
    engine::Object* o = e.CreateObject("FireIcon");
    auto* icon = o->AddComponent<DisasterIndicator>();
    icon->iconImage = o->AddComponent<engine::Image>();
    icon->activeSprite = std::make_shared<engine::Sprite>();
    icon->inactiveSprite = std::make_shared<engine::Sprite>();
    icon->DisasterOn();
    EXPECT_EQ(icon->iconImage->sprite, icon->activeSprite);
    icon->DisasterOff();
    EXPECT_EQ(icon->iconImage->sprite, icon->inactiveSprite);
}

}  // namespace
}  // namespace kemet
