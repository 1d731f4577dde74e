// The slider: dragging sets its value along its width, clamped; set values notify only on change; a
// slider that is not interactable ignores the pointer; and what it draws.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "support/RecordingRenderer.h"
#include "support/WidgetFixture.h"

using namespace engine;
using Kind = RecordingRenderer::Kind;
using testsupport::ExpectRect;
using testsupport::MakeSprite;

namespace {

// Each test gets a fresh slider centred on the canvas, with a listener and a release callback that
// record what it reports.
class SliderTest : public testsupport::WidgetFixture {
  protected:
    Slider* slider = nullptr;
    std::vector<float> heard;
    int releases = 0;
    void SetUp() override {
        // The base has to run first, because the canvas that the slider is placed on comes from
        // it.
        WidgetFixture::SetUp();
        slider = Make<Slider>("Music", canvas, {0, 0}, {200, 40});  // x -100..100
        slider->AddListener([this](float v) { heard.push_back(v); });
        slider->onRelease = [this] { ++releases; };
    }
};

TEST_F(SliderTest, DraggingSetsTheValueAlongItsWidthClamped) {
    // The press alone sets the value, before any move. Along the bar the value is (x + 100) / 200,
    // so 0 gives 0.5, 50 gives 0.75, and 400 gives 2.5, which is clamped to 1.
    Down({0, 0});
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    Move({50, 0});
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    Move({50, 30});  // off the bar vertically still follows x
    Move({400, 0});
    EXPECT_FLOAT_EQ(slider->value, 1);
    Move({500, 0});  // no change, no call
    Move({-400, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
    Up({-400, 0});
    // Six pointer positions up to the release give four calls, since the vertical move and the one
    // to 500 leave the value as it was. The release adds no call of its own.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.75f, 1, 0}));
    EXPECT_EQ(releases, 1);
    // Moves after the release change nothing.
    Move({0, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    struct Case {
        float set;
        float value;
        bool heard;
    };
    // The cases share one slider, so each starts from the value the one before left. Setting 5 is
    // silent because it clamps to 1, which the slider already holds.
    const Case cases[] = {
        {0.3f, 0.3f, true}, {0.3f, 0.3f, false}, {2, 1, true}, {5, 1, false}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        heard.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.value);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
    }
    heard.clear();
    slider->SetValueWithoutNotify(0.8f);
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    // A NaN fails every ordered comparison, so a plain range check could let it through. The
    // slider has to keep 0.8 and call nobody.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    EXPECT_TRUE(heard.empty());
    slider->RemoveAllListeners();
    EXPECT_EQ(slider->ListenerCount(), 0u);
    slider->SetValue(0.1f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    // On a working slider this press would give 0.75, so a value still at 0 shows that the press
    // was refused. The refused press also leaves no drag for the release to end.
    Down({50, 0});
    Move({90, 0});
    Up({90, 0});
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(releases, 0);
}

TEST_F(SliderTest, DrawsTrackFillAndHandle) {
    slider->SetValueWithoutNotify(0.25f);
    slider->trackHeight = 10;
    slider->handleSize = {20, 30};
    Draw();
    auto r = rec.Of(Kind::Rect);
    // The rectangles come in drawing order: track, fill, handle. At 0.25 the fill is 50 of the 200
    // wide, and the handle is centred on the fill's end, half its width of 20 to either side.
    ASSERT_EQ(r.size(), 3u);
    ExpectRect(r[0]->bounds, {kCx - 100, kCy - 5, 200, 10});
    EXPECT_EQ(r[0]->color, slider->trackColor);
    ExpectRect(r[1]->bounds, {kCx - 100, kCy - 5, 50, 10});
    EXPECT_EQ(r[1]->color, slider->fillColor);
    ExpectRect(r[2]->bounds, {kCx - 50 - 10, kCy - 15, 20, 30});
    slider->fillSprite = MakeSprite("fill", 8, 4);
    Draw();
    ASSERT_NE(rec.FindSprite("fill"), nullptr);
    // With a sprite the fill shows a quarter of the picture at a quarter of the value, instead of
    // squeezing the whole picture into the shorter bar.
    EXPECT_NEAR(rec.FindSprite("fill")->uv.w, 0.25f, 1e-5f);
}

}  // namespace
