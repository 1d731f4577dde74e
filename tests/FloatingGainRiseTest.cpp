// The floating "+N" over a tile rises by about a tile over its life on the real board, not by a pixel.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "play/ResourceIndicator.h"
#include "scenes/EffectTemplates.h"
#include "ui/TileView.h"

using namespace kemet;

TEST(FloatingGainRiseTest, TheGameSceneLabelRisesAboutATileOverItsLife) {
    engine::Engine e;
    engine::SpriteLibrary sprites;
    const EffectTemplates effects = MakeEffectTemplates(sprites);
    engine::Object* tile = e.CreateObject("Tile");
    engine::Object* o = e.Instantiate(effects.resourceIndicator);
    auto* label = o->GetComponent<ResourceIndicator>();
    ASSERT_NE(label, nullptr);
    label->SetFloatingText("+5", tile, ResourceType::Food);
    const float start = o->transform.localPosition.y;
    e.Step(0);
    for (int i = 0; i < 30; ++i)  // half a second, before the fade
        e.Step(1.0f / 60.0f);
    const float risen = start - o->transform.localPosition.y;
    EXPECT_NEAR(risen, ResourceIndicator::kRiseSpeed * TileView::kTileSize * 0.5f, 1.0f);
    EXPECT_GT(risen, TileView::kTileSize / 2);
}
