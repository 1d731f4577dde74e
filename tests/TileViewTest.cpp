// A map cell's look: the picture the tile names is the one drawn, from its fog to its own sprite and
// the sprite it swaps to, picked when the cell is drawn.
#include <gtest/gtest.h>

#include "board/SingleTile.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiRenderer.h"
#include "support/RecordingRenderer.h"
#include "ui/TileView.h"

namespace kemet {
namespace {

TEST(TileViewTest, DrawsThePictureTheTileNamesNow) {
    engine::Engine e;
    engine::SpriteLibrary sprites;
    for (const char* name : {"fog2", "orchard", "orchard_picked"}) {
        engine::Sprite s;
        s.name = name;
        s.width = s.height = 4;
        s.pixels.assign(16, 0xffffffffu);
        sprites.Add(s);
    }
    engine::Object* cell = e.CreateObject("cell");
    cell->transform.localPosition = {100, 100, 0};
    auto* tile = cell->AddComponent<SingleTile>();
    TileView::Decorate(*cell, &sprites);
    tile->tileSprite = "orchard";
    tile->ShowFog(2, "fog2");
    e.Step(1 / 60.f);

    engine::UiRenderer ui;
    engine::RecordingRenderer rec;
    auto drawn = [&] {
        rec.Clear();
        ui.Draw(e, rec, &sprites);
        const auto calls = rec.Of(engine::RecordingRenderer::Kind::Sprite);
        return calls.empty() ? std::string() : calls[0]->sprite;
    };
    EXPECT_EQ(drawn(), "fog2");
    tile->ExploreTile();
    EXPECT_EQ(drawn(), "orchard");
    tile->shownSprite = "orchard_picked";
    EXPECT_EQ(drawn(), "orchard_picked");
}

}  // namespace
}  // namespace kemet
