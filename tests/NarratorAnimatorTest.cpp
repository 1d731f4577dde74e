// A narrator's picture: the still frame at rest, the mouth frames in turn while speaking, and the still
// frame again the moment the line is done.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "ui/NarratorAnimator.h"

namespace kemet {
namespace {

TEST(NarratorAnimatorTest, TalksThroughItsFramesOnlyWhileSpeaking) {
    engine::Engine e;
    auto* image = e.CreateObject("Portrait")->AddComponent<engine::Image>();
    auto* anim = image->gameObject->AddComponent<NarratorAnimator>();
    anim->image = image;
    anim->still = std::make_shared<engine::Sprite>();
    auto half = std::make_shared<engine::Sprite>();
    auto open = std::make_shared<engine::Sprite>();
    anim->speakingFrames = {half, open};
    anim->framesPerSecond = 10;
    e.Step(0);
    EXPECT_EQ(image->sprite, anim->still);
    anim->speaking = true;
    e.Step(0.01f);
    EXPECT_EQ(image->sprite, half);
    e.Advance(0.1, 0.01f);
    EXPECT_EQ(image->sprite, open);
    e.Advance(0.1, 0.01f);
    EXPECT_EQ(image->sprite, half) << "round again";
    anim->speaking = false;
    e.Step(0.01f);
    EXPECT_EQ(image->sprite, anim->still);
}

}  // namespace
}  // namespace kemet
