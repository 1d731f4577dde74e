// A phone is played with thumbs: on every screen of the game and the menu, each thing a finger can press
// (buttons, the quest tab, sliders, text fields, drop-downs and their open options, the map's cells, the
// build cards) has a hit area of at least 44 x 44 canvas units lying wholly on the canvas, and no text
// is drawn smaller than 14 units. The screens are the real scenes from the shipped content, walked into
// with the buttons a player would press (support/ScreenTour).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/GameManager.h"
#include "play/StatsManager.h"
#include "quests/QuestDisplay.h"
#include "quests/QuestManager.h"
#include "quests/QuestTab.h"
#include "quests/SingleQuest.h"
#include "support/RecordingRenderer.h"
#include "support/ScreenTour.h"
#include "ui/UIManager.h"

namespace kemet {
namespace {

using engine::Affine2;
using engine::Rect;

constexpr float kMinTouch = 44;
constexpr float kMinText = 14;
constexpr float kSlack = 0.01f;
const Rect kCanvas{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};

bool Inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string Describe(Rect r) {
    std::ostringstream s;
    s << r.w << " x " << r.h << " at (" << r.x << ", " << r.y << ")";
    return s.str();
}

// Whether a finger can press the widget: the widgets that take a press and act on it.
bool Tappable(const engine::Widget* w) {
    return dynamic_cast<const engine::Button*>(w) || dynamic_cast<const engine::Slider*>(w) ||
           dynamic_cast<const engine::TextInput*>(w) || dynamic_cast<const engine::Dropdown*>(w) ||
           dynamic_cast<const QuestTab*>(w);
}

// Gives only the parent's name and the object's own, enough to find the widget in a failure
// message.
std::string PathOf(const engine::Object* o) {
    std::string path = o->name;
    if (o->parent()) path = o->parent()->name + "/" + path;
    return path;
}

// Walks the active tree as the event system hit-tests it, with the clips of the scroll views.
class TouchAudit {
  public:
    std::vector<std::string> faults;
    // Counts the targets that were really measured. ExpectTouchSized demands more than zero, since
    // an empty screen would otherwise pass with no faults.
    int checked = 0;

    void Run(engine::Engine& e) {
        for (engine::Object* root : e.roots())
            Walk(root, Affine2{}, {kCanvas, nullptr});
    }

  private:
    // The clips in force and the innermost view that clips.
    struct Clip {
        Rect rect;
        // Null while only the canvas limits the widget, which is how Check tells a scrolled widget
        // from a fixed one.
        const engine::Widget* view;
    };

    void Walk(engine::Object* o, const Affine2& parentWorld, Clip clip) {
        if (!o->activeInHierarchy() || o->destroyPending()) return;
        const Affine2 world = parentWorld * o->LocalMatrix();
        // A zero scale (a panel before it pops in) collapses the object and all under it.
        if (!world.Invertible()) return;
        for (const auto& c : o->components()) {
            auto* w = engine::AsWidget(c.get());
            if (w && w->enabled && Tappable(w)) Check(o, *w, world, clip);
        }
        for (const auto& c : o->components())
            if (auto* w = engine::AsWidget(c.get()); w && w->enabled && w->clipsChildren)
                clip = {clip.rect.Intersection(engine::CanvasBounds(world, w->LocalRect())), w};
        for (engine::Object* k : o->children())
            Walk(k, world, clip);
    }

    // A paged list rests on whole entries; a free list may leave a row half out of view, which the
    // finger scrolls in before it taps.
    static bool Paged(const engine::Widget* view) {
        auto* s = dynamic_cast<const engine::ScrollView*>(view);
        return s && s->itemPitch > 0;
    }

    void Check(const engine::Object* o, const engine::Widget& w, const Affine2& world, Clip clip) {
        const Rect bounds = engine::CanvasBounds(world, w.LocalRect());
        const Rect reachable = bounds.Intersection(clip.rect);
        // Scrolled wholly out of its view: not on screen, nothing to press.
        if (clip.view && (reachable.w <= kSlack || reachable.h <= kSlack)) return;
        ++checked;
        const bool cut = reachable.w < bounds.w - kSlack || reachable.h < bounds.h - kSlack;
        if (cut && Paged(clip.view))
            faults.push_back(PathOf(o) + " is cut by its list: " + Describe(reachable));
        const float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
        const float width = w.size.x * sx, height = w.size.y * sy;
        if (width < kMinTouch - kSlack || height < kMinTouch - kSlack)
            faults.push_back(PathOf(o) + " can be hit on " + std::to_string(width) + " x " +
                             std::to_string(height));
        if (!Inside(clip.view ? reachable : bounds, kCanvas))
            faults.push_back(PathOf(o) + " lies off the canvas: " + Describe(bounds));
        if (auto* d = dynamic_cast<const engine::Dropdown*>(&w); d && d->IsExpanded()) {
            const Rect list = engine::CanvasBounds(world, d->ListRect());
            if (d->ItemHeight() * sy < kMinTouch - kSlack)
                faults.push_back(PathOf(o) + "'s options are " + std::to_string(d->ItemHeight() * sy) +
                                 " high");
            if (!Inside(list, kCanvas))
                faults.push_back(PathOf(o) + "'s options leave the canvas: " + Describe(list));
        }
    }
};

// Every text drawn in a frame, and the smallest size each visible label may shrink its text to.
std::vector<std::string> SmallTexts(engine::Engine& e) {
    std::vector<std::string> faults;
    engine::RecordingRenderer recorder;
    engine::UiRenderer ui;
    recorder.BeginFrame(engine::Color::Black());
    ui.Draw(e, recorder, nullptr);
    for (const auto* call : recorder.Of(engine::RecordingRenderer::Kind::Text)) {
        Rect shown = call->bounds.Intersection(call->clipped ? call->clip.Intersection(kCanvas) : kCanvas);
        if (shown.w <= kSlack || shown.h <= kSlack || call->text.find_first_not_of(' ') == std::string::npos)
            continue;
        // The recording measures a line at 1.25 times its size, in canvas units.
        const float size = call->bounds.h / 1.25f;
        if (size < kMinText - kSlack)
            faults.push_back("\"" + call->text + "\" drawn at " + std::to_string(size));
    }
    // A label that shrinks its text to fit may go as low as its floor with wider letters than the
    // recording's.
    std::vector<engine::Label*> labels;
    for (engine::Object* r : e.roots())
        if (r->activeInHierarchy()) r->GetComponentsInChildren(labels);
    for (const engine::Label* l : labels) {
        if (!l->enabled || !l->gameObject->activeInHierarchy() || l->text.empty() || !l->autoSize) continue;
        const Affine2 m = l->gameObject->WorldMatrix();
        if (!m.Invertible() || !Inside(engine::CanvasBounds(m, l->LocalRect()), kCanvas)) continue;
        const float floor = std::min(l->minSize, l->style.size) * std::hypot(m.c, m.d);
        if (floor < kMinText - kSlack)
            faults.push_back(PathOf(l->gameObject) + " may shrink to " + std::to_string(floor));
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// Measures the scene as it stands, so the caller must have stepped the engine after its last
// change.
void ExpectTouchSized(engine::Engine& e, const std::string& screen) {
    SCOPED_TRACE(screen);
    TouchAudit audit;
    audit.Run(e);
    EXPECT_GT(audit.checked, 0) << "nothing to press on " << screen;
    EXPECT_TRUE(audit.faults.empty()) << screen << ":" << Joined(audit.faults);
    const std::vector<std::string> small = SmallTexts(e);
    EXPECT_TRUE(small.empty()) << screen << ":" << Joined(small);
}

// --- the screens ---

class GameScreens : public ::testing::TestWithParam<tour::GameScreen> {};

TEST_P(GameScreens, EveryTargetIsThumbSizedAndEveryTextReadable) {
    tour::Game g(GetParam().stories, "English");
    g.checkpoint = [&g](const std::string& state) {
        ExpectTouchSized(g.e, GetParam().name + (", " + state));
    };
    tour::Open(g, GetParam());
    ExpectTouchSized(g.e, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreens, ::testing::ValuesIn(tour::GameScreens()),
                         [](const auto& info) { return tour::TestName(info.param.name); });

class MenuScreens : public ::testing::TestWithParam<tour::MenuScreen> {};

TEST_P(MenuScreens, EveryTargetIsThumbSizedAndEveryTextReadable) {
    tour::Menu m("English");
    m.checkpoint = [&m](const std::string& state) {
        ExpectTouchSized(m.e, GetParam().name + (", " + state));
    };
    tour::Open(m, GetParam());
    ExpectTouchSized(m.e, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreens, ::testing::ValuesIn(tour::MenuScreens()),
                         [](const auto& info) { return tour::TestName(info.param.name); });

}  // namespace
}  // namespace kemet
